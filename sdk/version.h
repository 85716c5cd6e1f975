#pragma once
// The build-channel switches, fixed when the game is built (CMake option MOTOFLIP_CHANNEL:
// xiaomi, the default, oppo, vivo or test). Where code branches on the channel it tests
// IsXiaoMi first, then IsOppo or IsVivo.

class Version {
public:
    /// Test build: rewards are granted without a video.
    static constexpr bool IsTest() { return kChannel == Channel::Test; }
    static constexpr bool IsShowFPS() { return kChannel == Channel::Test; }
    static constexpr bool IsXiaoMi() { return kChannel == Channel::XiaoMi; }
    static constexpr bool IsOppo() { return kChannel == Channel::Oppo; }
    static constexpr bool IsVivo() { return kChannel == Channel::Vivo; }
    static const char* ChannelName();

private:
    enum class Channel { XiaoMi, Oppo, Vivo, Test };
#if defined(MOTOFLIP_CHANNEL_OPPO)
    static constexpr Channel kChannel = Channel::Oppo;
#elif defined(MOTOFLIP_CHANNEL_VIVO)
    static constexpr Channel kChannel = Channel::Vivo;
#elif defined(MOTOFLIP_CHANNEL_TEST)
    static constexpr Channel kChannel = Channel::Test;
#else
    static constexpr Channel kChannel = Channel::XiaoMi;
#endif
};
