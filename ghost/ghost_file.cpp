/*
 * Moves an encoded ghost track between memory and the disk. Reading checks the kind and size of
 * the file before loading it, then hands the bytes to DecodeGhost and turns its format error into
 * a GhostFileError that names the path. Writing encodes the whole track before it touches the
 * disk, then keeps a fixed order: write, flush, close, rename, flush the folder. With the rename
 * before the first flush, a crash could leave the real name on incomplete data.
 */
#include "ghost/ghost_file.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace ghost {

namespace {

/// A file this large was not written by the game (a 17-minute race takes well under 1 MB).
constexpr std::uintmax_t kLargestFile = 8u << 20;

// Being noreturn, it lets ReadGhostFile end in a catch block without a return.
[[noreturn]] void Fail(const std::filesystem::path& path, const std::string& reason) {
    throw GhostFileError("ghost file \"" + path.string() + "\": " + reason);
}

// Reads errno, so it must run before another system call can change it.
std::string SystemReason() {
    return std::strerror(errno);
}

/// Closes the descriptor when it goes.
class Descriptor {
public:
    explicit Descriptor(int fd) : fd_(fd) {}
    ~Descriptor() {
        if (fd_ >= 0) {
            ::close(fd_);
        }
    }
    Descriptor(const Descriptor&) = delete;
    Descriptor& operator=(const Descriptor&) = delete;
    int Get() const { return fd_; }
    /// Closes now and says whether the close went well.
    bool Close() {
        const int fd = fd_;
        // Forgotten before the close, so the destructor can't close the same number again, even
        // when this close fails.
        fd_ = -1;
        return ::close(fd) == 0;
    }

private:
    int fd_;
};

void WriteAll(const std::filesystem::path& path, int fd, const std::vector<std::uint8_t>& bytes) {
    std::size_t done = 0;
    while (done < bytes.size()) {
        // One write may take only a part: of 1000 bytes with 600 taken, the next pass sends 400
        // from offset 600.
        const ssize_t wrote = ::write(fd, bytes.data() + done, bytes.size() - done);
        if (wrote < 0) {
            // A signal came before anything was written, so the same bytes are tried again.
            if (errno == EINTR) {
                continue;
            }
            Fail(path, "can't be written: " + SystemReason());
        }
        done += static_cast<std::size_t>(wrote);
    }
}

}  // namespace

std::optional<GhostTrack> ReadGhostFile(const std::filesystem::path& path) {
    std::error_code error;
    const auto status = std::filesystem::status(path, error);
    if (!std::filesystem::exists(status)) {
        return std::nullopt;
    }
    if (!std::filesystem::is_regular_file(status)) {
        Fail(path, "is not a file");
    }
    const std::uintmax_t size = std::filesystem::file_size(path, error);
    if (error) {
        Fail(path, "can't be read: " + error.message());
    }
    if (size > kLargestFile) {
        Fail(path, "is damaged: " + std::to_string(size) + " bytes is too large");
    }
    std::ifstream in(path, std::ios::binary);
    std::vector<std::uint8_t> bytes((std::istreambuf_iterator<char>(in)),
                                    std::istreambuf_iterator<char>());
    if (!in.eof() && in.fail()) {
        Fail(path, "can't be read");
    }
    try {
        return DecodeGhost(bytes);
    } catch (const GhostFormatError& damage) {
        Fail(path, std::string("is damaged or of another version: ") + damage.what());
    }
}

void WriteGhostFile(const std::filesystem::path& path, const GhostTrack& track) {
    const std::vector<std::uint8_t> bytes = EncodeGhost(track);
    std::filesystem::path temporary = path;
    // ghost.bin becomes ghost.bin.tmp in the same folder, so the rename stays on one file system.
    temporary += ".tmp";
    {
        Descriptor file(::open(temporary.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644));
        if (file.Get() < 0) {
            Fail(temporary, "can't be created: " + SystemReason());
        }
        try {
            WriteAll(temporary, file.Get(), bytes);
        } catch (const GhostFileError&) {
            ::unlink(temporary.c_str());
            throw;
        }
        if (::fsync(file.Get()) != 0 || !file.Close()) {
            // Kept before the unlink, which may change errno.
            const std::string reason = SystemReason();
            ::unlink(temporary.c_str());
            Fail(temporary, "can't be flushed to the disk: " + reason);
        }
    }
    if (::rename(temporary.c_str(), path.c_str()) != 0) {
        const std::string reason = SystemReason();
        ::unlink(temporary.c_str());
        Fail(path, "can't be replaced: " + reason);
    }
    // The rename itself lasts once the folder is on the disk.
    const std::filesystem::path folder = path.has_parent_path() ? path.parent_path() : ".";
    // Failures from here on are not reported: the new ghost is already in place.
    Descriptor directory(::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (directory.Get() >= 0) {
        ::fsync(directory.Get());
    }
}

}  // namespace ghost
