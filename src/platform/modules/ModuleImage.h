// A game module image being written, kept where the dynamic loader maps it from: an anonymous
// memory file, written in place through a mapping of its own, so that no copy of the image is
// made between whoever fills it (an inflate) and the load. Where memory files are missing it is
// an ordinary buffer. One owner at a time; ModuleRuntime::LoadImage takes it over.
//
//   Engine::ModuleImage image(expectedBytes);
//   std::span<uint8_t> room = image.Room(64 * 1024);  // fill some of it
//   image.Commit(used);
//   auto module = Engine::ModuleRuntime::LoadImage(std::move(image), identity);
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

namespace Engine {

class ModuleImage {
public:
    // An empty image with room reserved for about `expectedBytes` (it grows past that when
    // needed; reserved room that is never written costs no memory).
    explicit ModuleImage(size_t expectedBytes = 0);
    ~ModuleImage();
    ModuleImage(ModuleImage&& other) noexcept;
    ModuleImage& operator=(ModuleImage&& other) noexcept;
    ModuleImage(const ModuleImage&) = delete;
    ModuleImage& operator=(const ModuleImage&) = delete;

    // Writable room of at least `bytes` right after what is written so far; it stays valid
    // until the next Room, Append or Commit. Raises std::bad_alloc when no room can be made.
    std::span<uint8_t> Room(size_t bytes);
    // Counts `bytes` of the room as written (no more than Room handed out).
    void Commit(size_t bytes);
    // Writes the bytes after what is written so far.
    void Append(const uint8_t* data, size_t size);
    // What is written so far; valid until the next Room, Append or Commit.
    std::span<const uint8_t> Bytes() const;
    // How many bytes are written.
    size_t Size() const { return size_; }

private:
    friend class ModuleRuntime;
    void Grow(size_t capacity);
    void Release();
    // Hands over the memory file, trimmed to the written size and reachable by the loader under
    // /proc/self/fd (after which the image is empty); or -1, the image untouched, when it lives in
    // a buffer or /proc is not there.
    int TakeMemoryFile();

    int fd_ = -1;               // the memory file, when there is one
    uint8_t* mapped_ = nullptr; // its mapping, capacity_ bytes
    size_t capacity_ = 0;
    size_t size_ = 0;
    std::vector<uint8_t> buffer_; // the image, where no memory file could be made
};

} // namespace Engine
