// A module image in an anonymous memory file: the file grows by ftruncate and its mapping by
// mremap, which moves page tables rather than bytes, so growing never copies what is written.
#include "platform/modules/ModuleImage.h"

#include <algorithm>
#include <cstring>
#include <new>
#include <string>
#include <sys/mman.h>
#include <unistd.h>
#include <utility>

namespace Engine {

namespace {

constexpr size_t MinimumRoom = size_t(1) << 20;

} // namespace

ModuleImage::ModuleImage(size_t expectedBytes)
{
    fd_ = ::memfd_create("stagehand-module", MFD_CLOEXEC);
    Grow(std::max(expectedBytes, MinimumRoom));
}

ModuleImage::~ModuleImage() { Release(); }

ModuleImage::ModuleImage(ModuleImage&& other) noexcept
    : fd_(std::exchange(other.fd_, -1)), mapped_(std::exchange(other.mapped_, nullptr)),
      capacity_(std::exchange(other.capacity_, 0)), size_(std::exchange(other.size_, 0)),
      buffer_(std::move(other.buffer_))
{
}

ModuleImage& ModuleImage::operator=(ModuleImage&& other) noexcept
{
    if (this != &other) {
        Release();
        fd_ = std::exchange(other.fd_, -1);
        mapped_ = std::exchange(other.mapped_, nullptr);
        capacity_ = std::exchange(other.capacity_, 0);
        size_ = std::exchange(other.size_, 0);
        buffer_ = std::move(other.buffer_);
    }
    return *this;
}

void ModuleImage::Release()
{
    if (mapped_) ::munmap(mapped_, capacity_);
    if (fd_ >= 0) ::close(fd_);
    mapped_ = nullptr;
    fd_ = -1;
    capacity_ = size_ = 0;
    std::vector<uint8_t>().swap(buffer_);
}

void ModuleImage::Grow(size_t capacity)
{
    if (fd_ >= 0) {
        void* grown = MAP_FAILED;
        if (::ftruncate(fd_, static_cast<off_t>(capacity)) == 0)
            grown = mapped_ ? ::mremap(mapped_, capacity_, capacity, MREMAP_MAYMOVE)
                            : ::mmap(nullptr, capacity, PROT_READ | PROT_WRITE, MAP_SHARED, fd_, 0);
        if (grown != MAP_FAILED) {
            mapped_ = static_cast<uint8_t*>(grown);
            capacity_ = capacity;
            return;
        }
        if (mapped_) throw std::bad_alloc(); // what is written stays; no room for more
        // no mapping at all: the image lives in a buffer instead
        ::close(fd_);
        fd_ = -1;
    }
    buffer_.reserve(capacity);
    capacity_ = buffer_.capacity();
}

std::span<uint8_t> ModuleImage::Room(size_t bytes)
{
    if (capacity_ - size_ < bytes) Grow(std::max(size_ + bytes, 2 * capacity_));
    if (fd_ >= 0) return {mapped_ + size_, capacity_ - size_};
    // a buffer hands out room it has made readable: its size covers the room until Commit
    const size_t room = capacity_ - size_;
    buffer_.resize(capacity_);
    return {buffer_.data() + size_, room};
}

void ModuleImage::Commit(size_t bytes)
{
    size_ += std::min(bytes, capacity_ - size_);
    if (fd_ < 0) buffer_.resize(size_);
}

void ModuleImage::Append(const uint8_t* data, size_t size)
{
    std::span<uint8_t> room = Room(size);
    if (size) std::memcpy(room.data(), data, size);
    Commit(size);
}

std::span<const uint8_t> ModuleImage::Bytes() const
{
    if (fd_ >= 0) return {mapped_, size_};
    return {buffer_.data(), size_};
}

int ModuleImage::TakeMemoryFile()
{
    if (fd_ < 0 || ::access(("/proc/self/fd/" + std::to_string(fd_)).c_str(), R_OK) != 0) return -1;
    if (mapped_) ::munmap(mapped_, capacity_);
    mapped_ = nullptr;
    // should trimming fail, the file keeps its spare room at the end, which the loader never reads
    const int trimmed = ::ftruncate(fd_, static_cast<off_t>(size_));
    (void)trimmed;
    capacity_ = size_ = 0;
    return std::exchange(fd_, -1);
}

} // namespace Engine
