// A short crash safety soak: the game is killed a few times mid-run and the store must keep
// everything committed. The checks themselves live in scripts/soak.sh.

#include <gtest/gtest.h>

#include <array>
#include <cstdio>
#include <string>

namespace {

TEST(SoakTest, KillingTheGameMidRunLosesNothingCommitted) {
    const std::string command =
        "MOTOFLIP='" + std::string(MOTOFLIP_BINARY) + "' '" + MOTOFLIP_SOAK_SCRIPT + "' 5 2>&1";
    std::FILE* pipe = popen(command.c_str(), "r");
    ASSERT_NE(pipe, nullptr);
    std::string out;
    std::array<char, 4096> buffer{};
    while (std::size_t n = std::fread(buffer.data(), 1, buffer.size(), pipe)) {
        out.append(buffer.data(), n);
    }
    EXPECT_EQ(pclose(pipe), 0) << out;
    EXPECT_NE(out.find("kills: 5 losses: 0"), std::string::npos) << out;
}

}  // namespace
