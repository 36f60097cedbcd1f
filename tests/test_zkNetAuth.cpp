// The authentication token file: only a private regular file of this user
// holding six letters or digits is taken.
#include "core/authToken.h"

#include <gtest/gtest.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <cstdlib>
#include <string>

namespace {

// Each test gets its own new directory from mkdtemp and a token file path inside it, and TearDown
// deletes the whole directory, including any link or FIFO a test made there.
struct TokenFile : testing::Test {
    std::string dir;
    std::string file;

    void SetUp() override
    {
        // mkdtemp fills in the six X characters in place, so after the call tmpl holds the name of
        // the directory it created.
        char tmpl[] = "/tmp/zkauthXXXXXX";
        ASSERT_NE(mkdtemp(tmpl), nullptr);
        dir = tmpl;
        file = dir + "/zk47.auth";
    }
    void TearDown() override
    {
        std::string cmd = "rm -rf " + dir;
        EXPECT_EQ(system(cmd.c_str()), 0);
    }
    // Unlinking first lets the file be recreated even when an earlier row left it read-only at
    // 0400. It is created at 0600 and then set with chmod, because chmod is not cut down by the
    // umask the way the mode passed to open is.
    void write(const std::string& body, mode_t mode)
    {
        unlink(file.c_str());
        int fd = open(file.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
        ASSERT_GE(fd, 0);
        ASSERT_EQ(::write(fd, body.data(), body.size()), ssize_t(body.size()));
        close(fd);
        ASSERT_EQ(chmod(file.c_str(), mode), 0);
    }
};

} // namespace

TEST_F(TokenFile, OnlyAPrivateFileWithSixLettersOrDigitsIsTaken)
{
    struct row {
        const char* body;
        mode_t mode;
        const char* token;   // "" when refused
    };
    // Any group or other permission bit refuses the file, while owner read-only is accepted. Only
    // the first line counts, with CRLF trimmed, and it must be exactly six letters or digits, so a
    // leading empty line or an empty file is refused.
    const row rows[] = {
        {"ab12CD\n", 0600, "ab12CD"},
        {"ab12CD", 0400, "ab12CD"},
        {"ab12CD\r\nsecond line\n", 0600, "ab12CD"},
        {"ab12CD\n", 0640, ""},
        {"ab12CD\n", 0604, ""},
        {"ab12CD\n", 0602, ""},
        {"ab12C\n", 0600, ""},
        {"ab12CDE\n", 0600, ""},
        {"ab 2CD\n", 0600, ""},
        {"ab-2CD\n", 0600, ""},
        {"\nab12CD\n", 0600, ""},
        {"", 0600, ""},
    };
    for (const auto& r : rows) {
        SCOPED_TRACE(std::string(r.body) + " mode " + std::to_string(r.mode));
        write(r.body, r.mode);
        std::string why;
        EXPECT_EQ(authToken::load(file, &why), r.token);
        // The reason is fresh for each row: it must be set on every refusal and left empty
        // whenever a token comes back.
        EXPECT_EQ(why.empty(), *r.token != 0) << why;
        if (*r.token == 0) {
            EXPECT_EQ(why.find("12C"), std::string::npos) << "the reason must not quote the file";
        }
    }
}

TEST_F(TokenFile, LinksOtherOwnersAndNonFilesAreRefused)
{
    write("ab12CD\n", 0600);
    std::string why;

    std::string link = dir + "/link";
    ASSERT_EQ(symlink(file.c_str(), link.c_str()), 0);
    EXPECT_EQ(authToken::load(link, &why), "");

    // The reason is reused and not cleared between these calls; only the FIFO and ownership cases
    // check its exact text.
    EXPECT_EQ(authToken::load(dir, &why), "");
    EXPECT_EQ(authToken::load(dir + "/missing", &why), "");

    std::string fifo = dir + "/fifo";
    ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
    EXPECT_EQ(authToken::load(fifo, &why), "");
    EXPECT_EQ(why, "not a regular file");

    // Only root can hand the file to uid 1, so the ownership refusal is tested only when running
    // as root.
    if (geteuid() == 0) {
        ASSERT_EQ(chown(file.c_str(), 1, 1), 0);
        EXPECT_EQ(authToken::load(file, &why), "");
        EXPECT_EQ(why, "not owned by this user");
    }
}

TEST_F(TokenFile, PathComesFromTheEnvironment)
{
    // With the variable unset, path() gives the built-in default. Once the variable is set, the
    // argument-free load() reads the file it names. It is unset again at the end so later tests
    // see the default.
    unsetenv("ZK47_AUTH_FILE");
    EXPECT_EQ(authToken::path(), "/rwm/zk47.auth");
    write("Zz9Yy8\n", 0600);
    setenv("ZK47_AUTH_FILE", file.c_str(), 1);
    EXPECT_EQ(authToken::path(), file);
    EXPECT_EQ(authToken::load(), "Zz9Yy8");
    unsetenv("ZK47_AUTH_FILE");
}
