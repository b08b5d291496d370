// A read-only view of one received packet, valid during the callback that receives it.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace Engine::Transport {

class PacketReader {
public:
    PacketReader(const std::uint8_t* data, std::size_t size) : m_Data(data), m_Size(size) {}

    // The packet's bytes.
    const std::uint8_t* Data() const { return m_Data; }
    // The packet's length.
    std::size_t Size() const { return m_Size; }
    // Bytes not yet taken.
    std::size_t AvailableBytes() const { return m_Size - m_Position; }
    // A copy of the bytes not yet taken; the reader is then at its end.
    std::vector<std::uint8_t> GetRemainingBytes()
    {
        std::vector<std::uint8_t> rest(m_Data + m_Position, m_Data + m_Size);
        m_Position = m_Size;
        return rest;
    }

private:
    const std::uint8_t* m_Data;
    std::size_t m_Size;
    std::size_t m_Position = 0;
};

} // namespace Engine::Transport
