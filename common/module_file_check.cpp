// SPDX-License-Identifier: GPL-3.0-or-later
#include "common/module_file_check.h"

#include <elf.h>
#include <fcntl.h>
#include <link.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>
#include <cstring>
#include <vector>

namespace {

class File {
public:
    explicit File(const std::string& path) : fd_(open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK)) {}
    ~File()
    {
        if (fd_ >= 0)
            close(fd_);
    }
    File(const File&) = delete;
    File& operator=(const File&) = delete;
    int fd() const { return fd_; }

private:
    int fd_;
};

bool ReadAt(int fd, void* buffer, std::size_t length, std::uint64_t offset)
{
    auto* bytes = static_cast<char*>(buffer);
    while (length > 0) {
        const ssize_t got = pread(fd, bytes, length, off_t(offset));
        if (got < 0 && errno == EINTR)
            continue;
        if (got <= 0)
            return false;
        bytes += got;
        length -= std::size_t(got);
        offset += std::uint64_t(got);
    }
    return true;
}

// offset + count * size lies within the file, without overflowing.
bool Within(std::uint64_t offset, std::uint64_t count, std::uint64_t size, std::uint64_t fileSize)
{
    if (offset > fileSize)
        return false;
    return count == 0 || size <= (fileSize - offset) / count;
}

std::string Bytes(std::uint64_t n)
{
    return std::to_string(n) + " バイト";
}

std::string Cut(std::uint64_t fileSize, const char* what, std::uint64_t end)
{
    return "ファイルが途中で切れています (" + Bytes(fileSize) + "。" + what + "は " + Bytes(end) +
           " まで必要です)。";
}

} // namespace

std::string ModuleFileDefect(const std::string& path)
{
    const File file(path);
    if (file.fd() < 0)
        return std::string("ファイルを開けません (") + std::strerror(errno) + ")。";
    struct stat status {};
    if (fstat(file.fd(), &status) != 0)
        return std::string("ファイルを調べられません (") + std::strerror(errno) + ")。";
    if (!S_ISREG(status.st_mode))
        return "通常のファイルではありません。";
    const std::uint64_t size = std::uint64_t(status.st_size);

    ElfW(Ehdr) header{};
    if (size < sizeof header || !ReadAt(file.fd(), &header, sizeof header, 0))
        return Cut(size, "ELF ヘッダー", sizeof header);
    if (std::memcmp(header.e_ident, ELFMAG, SELFMAG) != 0)
        return "ELF のファイルではありません。";
    // The kind this program is: the loader would refuse another, and its headers could not even be
    // read here with this program's layout.
    constexpr unsigned char ownClass = sizeof(void*) == 8 ? ELFCLASS64 : ELFCLASS32;
    constexpr unsigned char ownData = __BYTE_ORDER__ == __ORDER_LITTLE_ENDIAN__ ? ELFDATA2LSB : ELFDATA2MSB;
    if (header.e_ident[EI_CLASS] != ownClass || header.e_ident[EI_DATA] != ownData || header.e_type != ET_DYN)
        return "このプログラム用の共有ライブラリではありません。";
    if (header.e_phentsize != sizeof(ElfW(Phdr)) || header.e_phnum == 0)
        return "プログラムヘッダーが不正です。";
    if (!Within(header.e_phoff, header.e_phnum, sizeof(ElfW(Phdr)), size))
        return Cut(size, "プログラムヘッダー",
                   header.e_phoff + std::uint64_t(header.e_phnum) * sizeof(ElfW(Phdr)));

    std::vector<ElfW(Phdr)> segments(header.e_phnum);
    if (!ReadAt(file.fd(), segments.data(), segments.size() * sizeof(ElfW(Phdr)), header.e_phoff))
        return "プログラムヘッダーを読めません。";
    for (const ElfW(Phdr) & segment : segments) {
        if (!Within(segment.p_offset, 1, segment.p_filesz, size))
            return Cut(size, "セグメント", std::uint64_t(segment.p_offset) + segment.p_filesz);
        if (segment.p_type == PT_LOAD && segment.p_filesz > segment.p_memsz)
            return "プログラムヘッダーが不正です。";
    }
    if (header.e_shoff != 0) {
        if (header.e_shentsize != sizeof(ElfW(Shdr)))
            return "セクションヘッダーが不正です。";
        if (!Within(header.e_shoff, header.e_shnum, sizeof(ElfW(Shdr)), size))
            return Cut(size, "セクションヘッダー",
                       header.e_shoff + std::uint64_t(header.e_shnum) * sizeof(ElfW(Shdr)));
    }
    return {};
}
