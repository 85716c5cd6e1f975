/*
 * Turns the build's channel into its lowercase name, with "test" as the last resort.
 */
#include "sdk/version.h"

const char* Version::ChannelName() {
    if (IsXiaoMi()) {
        return "xiaomi";
    }
    if (IsOppo()) {
        return "oppo";
    }
    return IsVivo() ? "vivo" : "test";
}
