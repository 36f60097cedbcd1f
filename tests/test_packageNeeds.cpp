// The package check holds the Debian package's Depends against what the
// panel needs at run time: the programs it starts by name and its font. The
// package as configured passes; a Depends without any one package that
// brings them fails the check, which names the package.
#include "childProcess.h"

#include <gtest/gtest.h>

#include <fstream>
#include <regex>
#include <string>

namespace {

// The package's Depends as the build configured them for cpack.
std::string configuredDepends()
{
    std::ifstream in(ZK_BINARY_DIR "/CPackConfig.cmake");
    std::string line;
    const std::regex depends("^set\\(CPACK_DEBIAN_PACKAGE_DEPENDS \"(.*)\"\\)$");
    std::smatch m;
    while (std::getline(in, line))
        if (std::regex_match(line, m, depends))
            return m[1];
    return "";
}

// Depends with one package's entry (and its version, if any) left out.
std::string without(const std::string& depends, const std::string& package)
{
    const std::regex entry("(^|, )" + package + "( \\([^)]*\\))?(?=,|$)");
    return std::regex_replace(depends, entry, "");
}

struct checkRun {
    int status;
    std::string output;
};

checkRun check(const std::string& depends)
{
    childProcess p({"/bin/bash", ZK_SOURCE_DIR "/scripts/check-needs.sh", depends});
    const int status = p.wait(60000);
    return {status, p.output()};
}

class PackageNeeds : public testing::TestWithParam<const char*> {};

} // namespace

TEST(PackageNeedsConfigured, TheConfiguredDependsBringEverything)
{
    const std::string depends = configuredDepends();
    ASSERT_NE(depends, "") << "no Depends in CPackConfig.cmake";
    const checkRun r = check(depends);
    EXPECT_EQ(r.status, 0) << r.output;
}

TEST_P(PackageNeeds, ADependsWithoutItFailsAndNamesIt)
{
    const std::string depends = configuredDepends();
    const std::string package = GetParam();
    const std::string lacking = without(depends, package);
    ASSERT_NE(lacking, depends) << package << " is not in " << depends;
    const checkRun r = check(lacking);
    EXPECT_NE(r.status, 0) << r.output;
    EXPECT_NE(r.output.find("Depends lacks " + package + " "), std::string::npos) << r.output;
}

// The font, the update's signature check and download, the network
// screens' programs, the stick's mount, the engine's stop and the flash
// erase.
INSTANTIATE_TEST_SUITE_P(runtime, PackageNeeds,
                         testing::Values("ttf-bitstream-vera", "gpgv", "iputils-ping", "net-tools", "wget",
                                         "mount", "psmisc", "mtd-utils"),
                         [](const testing::TestParamInfo<const char*>& i) {
                             std::string name;
                             for (const char* c = i.param; *c; ++c)
                                 name += *c == '-' ? '_' : *c;
                             return name;
                         });
