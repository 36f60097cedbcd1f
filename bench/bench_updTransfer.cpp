// Transfer rate of a 64 MB update package: the update's server download
// (getFile: wget with its meter followed line by line) and stick copy
// (getFileUsb: cp), package and signature, beside plain wget and cp of
// the same two files. The fixed
// wait after the download is left out. Runs in private namespaces (port
// 21 and /tmp of its own) like the tests. Target: at least 0.8 of the
// plain tools' rate.
#include "benchApp.h"
#include "benchSupport.h"
#include "ftpServer.h"

#include "core/platform/runProgram.h"
#include "update/setupUpd.h"
#include "update/updProgress.h"

#include <chrono>
#include <cstdio>
#include <fcntl.h>
#include <random>
#include <sys/stat.h>
#include <unistd.h>

namespace {

constexpr size_t packageBytes = 64u << 20;
const char* const password = "b3nc";

double seconds(const std::function<void()>& f)
{
    const auto t0 = std::chrono::steady_clock::now();
    f();
    return benchSupport::secondsSince(t0);
}

void writeRandom(const std::string& path, size_t n)
{
    std::mt19937_64 gen(42);
    std::vector<uint64_t> block(1 << 16);
    FILE* f = fopen(path.c_str(), "wb");
    for (size_t done = 0; done < n; done += block.size() * 8) {
        for (auto& w : block)
            w = gen();
        fwrite(block.data(), 8, block.size(), f);
    }
    fclose(f);
}

double rate(double s) { return packageBytes / 1048576.0 / s; }

} // namespace

int main(int argc, char** argv)
{
    benchSupport::benchApp app(argc, argv, "bench_updTransfer");
    if (!app.sandboxed())
        return 1;
    mkdir("/tmp/served", 0755);
    mkdir("/tmp/mnt", 0755);
    const std::string name = "ciZK47v10503_rel.upd";
    writeRandom("/tmp/served/" + name, packageBytes);
    writeRandom("/tmp/served/ciZK47v10503_rel.sig", 1);   // one block: a signature's size does not matter
    runProgram::run({"cp", "/tmp/served/" + name, "/tmp/mnt/" + name});
    runProgram::run({"cp", "/tmp/served/ciZK47v10503_rel.sig", "/tmp/mnt/ciZK47v10503_rel.sig"});
    ftpServer server("/tmp/served", password);
    if (!server.ready()) {
        fprintf(stderr, "ftp server did not start\n");
        return 1;
    }
    updProgress::enableNav = [](int) {};
    setupUpd::sleepMs = [](int) {};   // the fixed waits are not the transfer
    setupUpd s;
    s.ftpHost = "127.0.0.1";
    s.ftpUser = "zk47";
    s.ftpPassword = password;
    s.runName = name;
    const int rounds = 5;
    double getFile = 1e9, plainWget = 1e9, getFileUsb = 1e9, plainCp = 1e9;
    mkdir("/tmp/wgetcfg", 0700);
    {
        FILE* rc = fopen("/tmp/wgetcfg/rc", "w");
        fprintf(rc, "ftp_user = zk47\nftp_password = %s\n", password);
        fclose(rc);
    }
    for (int r = 0; r < rounds; ++r) {
        s.updatePrepare();
        getFile = std::min(getFile, seconds([&] { s.getFile(); }));
        s.cleanMounts();
        s.updatePrepare();
        plainWget = std::min(plainWget, seconds([&] {
            runProgram::run({"wget", "-q", "--config=/tmp/wgetcfg/rc", "-O", "/tmp/img/plain.upd",
                           "ftp://127.0.0.1/" + name});
            runProgram::run({"wget", "-q", "--config=/tmp/wgetcfg/rc", "-O", "/tmp/img/plain.sig",
                           "ftp://127.0.0.1/ciZK47v10503_rel.sig"});
        }));
        s.cleanMounts();
        s.source = 3;
        s.updatePrepare();
        getFileUsb = std::min(getFileUsb, seconds([&] { s.getFileUsb(); }));
        s.cleanMounts();
        s.updatePrepare();
        plainCp = std::min(plainCp, seconds([&] {
            runProgram::run({"cp", "/tmp/mnt/" + name, "/tmp/img/plain.upd"});
            runProgram::run({"cp", "/tmp/mnt/ciZK47v10503_rel.sig", "/tmp/img/plain.sig"});
        }));
        s.cleanMounts();
        delete s.progress;
    }
    printf("64 MB package, best of %d\n", rounds);
    printf("getFile     %7.1f MB/s   plain wget %7.1f MB/s   ratio %.2f\n", rate(getFile), rate(plainWget),
           plainWget / getFile);
    printf("getFileUsb  %7.1f MB/s   plain cp   %7.1f MB/s   ratio %.2f\n", rate(getFileUsb), rate(plainCp),
           plainCp / getFileUsb);
    return 0;
}
