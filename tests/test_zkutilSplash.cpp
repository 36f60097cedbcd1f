// The splash writer, on a plain file standing in for the boot flash.
#include "core/platform/splashFlash.h"
#include "core/zkutil.h"
#include "scratchDir.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/resource.h>
#include <unistd.h>
#include <fstream>
#include <vector>

namespace {

constexpr long blockSize = 0x10000;
constexpr long area = ZkUtil::splashOffset + ZkUtil::splashBlocks * blockSize;
constexpr char blank = 0x55;  // what the flash file holds before the test

// A file for /dev/mtd0; the erase sets the erased area to 0xFF.
struct fileFlash : splashFlash {
    std::string path;
    std::vector<std::pair<long, int>> erases;
    bool eraseFails = false;
    const char* device() override { return path.c_str(); }
    long eraseSize() override { return blockSize; }
    int erase(long offset, int count) override
    {
        erases.push_back({offset, count});
        if (eraseFails)
            return -1;
        std::fstream f(path, std::ios::in | std::ios::out | std::ios::binary);
        f.seekp(offset);
        f << std::string(size_t(count * blockSize), '\xff');
        return 0;
    }
};

std::string image(size_t size, uint32_t marker)
{
    std::string data(size, 0);
    for (size_t i = 0; i < size; ++i)
        data[i] = char(i * 13 + i / 4096);
    for (int i = 0; i < 4 && size_t(i) < size; ++i)
        data[size_t(i)] = char(marker >> (8 * i));
    return data;
}

class Splash : public ::testing::Test {
protected:
    void SetUp() override
    {
        flash.path = dir.at("mtd0");
        writeFile(flash.path, std::string(area + 4096, blank));
        splashFlash::use(&flash);
    }
    void TearDown() override { splashFlash::use(nullptr); }
    int load(const std::string& data)
    {
        std::string file = dir.at("custom.spl");
        writeFile(file, data);
        return u.loadSplash(file.c_str());
    }
    std::string flashAt(long offset, size_t n)
    {
        std::ifstream f(flash.path, std::ios::binary);
        f.seekg(offset);
        std::string s(n, 0);
        f.read(&s[0], std::streamsize(n));
        return s;
    }
    scratchDir dir;
    fileFlash flash;
    ZkUtil u;
};

} // namespace

TEST_F(Splash, WritesWholePagesAfterTheErase)
{
    for (size_t size : {size_t(12288), size_t(5000)}) {
        std::string data = image(size, ZkUtil::splashMarker);
        ASSERT_EQ(load(data), 0) << size;
        EXPECT_EQ(flash.erases.back(), std::make_pair(ZkUtil::splashOffset, ZkUtil::splashBlocks));
        size_t pages = (size + 4095) / 4096;
        EXPECT_EQ(flashAt(ZkUtil::splashOffset, size), data) << size;
        // The rest of the last page as erased flash, the next page untouched.
        EXPECT_EQ(flashAt(ZkUtil::splashOffset + long(size), pages * 4096 - size),
                  std::string(pages * 4096 - size, '\xff'));
        EXPECT_EQ(flashAt(ZkUtil::splashOffset + long(pages) * 4096, 4096),
                  std::string(4096, '\xff'));
    }
    EXPECT_EQ(flashAt(ZkUtil::splashOffset - 16, 16), std::string(16, blank));
}

TEST_F(Splash, RefusedFilesEraseNothing)
{
    struct {
        const char* what;
        std::string data;
    } const cases[] = {
        {"short file", image(4095, ZkUtil::splashMarker)},
        {"bad marker", image(8192, ZkUtil::splashMarker ^ 1)},
        {"marker in the wrong byte order", image(8192, __builtin_bswap32(ZkUtil::splashMarker))},
        {"larger than the area", image(ZkUtil::splashBlocks * blockSize + 1, ZkUtil::splashMarker)},
    };
    for (const auto& c : cases)
        EXPECT_EQ(load(c.data), -1) << c.what;
    EXPECT_EQ(u.loadSplash(dir.at("missing.spl").c_str()), -1);
    EXPECT_TRUE(flash.erases.empty());
    EXPECT_EQ(flashAt(ZkUtil::splashOffset, 4096), std::string(4096, blank));
}

TEST_F(Splash, FailedEraseWritesNothing)
{
    flash.eraseFails = true;
    EXPECT_EQ(load(image(8192, ZkUtil::splashMarker)), -1);
    EXPECT_EQ(flash.erases.size(), 1u);
    EXPECT_EQ(flashAt(ZkUtil::splashOffset, 8192), std::string(8192, blank));
}

TEST_F(Splash, FailedPageWriteIsFailure)
{
    // The flash takes the first page only.
    signal(SIGXFSZ, SIG_IGN);
    rlimit old;
    getrlimit(RLIMIT_FSIZE, &old);
    rlimit small = old;
    small.rlim_cur = ZkUtil::splashOffset + 4096 + 100;
    setrlimit(RLIMIT_FSIZE, &small);
    int rc = load(image(12288, ZkUtil::splashMarker));
    setrlimit(RLIMIT_FSIZE, &old);
    EXPECT_EQ(rc, -1);
}

TEST_F(Splash, UnknownAreaSizeRefused)
{
    struct unknownSize : fileFlash {
        long eraseSize() override { return -1; }
    } flash2;
    flash2.path = flash.path;
    splashFlash::use(&flash2);
    EXPECT_EQ(load(image(8192, ZkUtil::splashMarker)), -1);
    EXPECT_TRUE(flash2.erases.empty());
}
