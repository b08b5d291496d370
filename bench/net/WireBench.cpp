// Encode and decode speed of the wire messages beside two baselines measured in the same run:
// a plain copy of the same bytes (the floor) and the same data through Protocol Buffers.
#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "net/PtKeyFrameCollectionList.h"
#include "net/PtRoom.h"
#include "wire_baseline.pb.h"

using namespace Net::Pt;

namespace {

// Builds one fixed room and one fixed batch of frames during static initialization, translates
// each into a protobuf message with the same values, and serializes both forms once. The benchmark
// functions only read these shared constants, so building the input stays outside the timed loops.
// Encoders start from the prepared objects, decoders from the bytes their own format produced, and
// the copy runs duplicate the Stagehand bytes. Each function ends by handing its buffer to Count,
// which turns the iteration total into throughput.
PtRoom MakeRoom()
{
    PtRoom room;
    room.SetRoomId(4711).SetStatus(1).SetMapId(3).SetRoomOwnerUserId("user-000001").SetMaxPlayerCount(8);
    std::vector<PtRoomPlayer> players;
    for (uint32_t i = 0; i < 8; ++i) {
        players.push_back(PtRoomPlayer()
                              .SetEntityId(1000 + i)
                              .SetTeamId(static_cast<uint8_t>(i % 2))
                              .SetNickName("player_" + std::to_string(i))
                              .SetUserId("user-00000" + std::to_string(i))
                              .SetPassword("pw" + std::to_string(i * 7919))
                              .SetStatus(2)
                              .SetType(1)
                              .SetColor(static_cast<uint8_t>(i)));
    }
    room.SetPlayers(std::move(players));
    return room;
}

// Copies field by field from the finished PtRoom rather than generating the data again, so a
// change to MakeRoom reaches both formats. A field added to the room must be added here too, or
// the two encoders no longer carry the same data.
stagehand::bench::Room MakeRoomProto(const PtRoom& room)
{
    stagehand::bench::Room out;
    out.set_room_id(room.RoomId);
    out.set_status(room.Status);
    out.set_map_id(room.MapId);
    out.set_room_owner_user_id(room.RoomOwnerUserId);
    out.set_max_player_count(room.MaxPlayerCount);
    for (const auto& p : room.Players) {
        // The new element belongs to out; the pointer is only for filling it in place.
        auto* q = out.add_players();
        q->set_entity_id(p.EntityId);
        q->set_team_id(p.TeamId);
        q->set_nick_name(p.NickName);
        q->set_user_id(p.UserId);
        q->set_password(p.Password);
        q->set_status(p.Status);
        q->set_type(p.Type);
        q->set_color(p.Color);
    }
    return out;
}

// Yields 60 frames of 8 commands, 480 in total, with frame indices 12000 to 12059. Entity ids 100
// to 107 repeat in every frame.
PtKeyFrameCollectionList MakeFrames()
{
    std::vector<PtKeyFrameCollection> frames;
    for (int32_t f = 0; f < 60; ++f) {
        PtKeyFrameCollection frame;
        frame.FrameIdx = 12000 + f;
        for (uint32_t c = 0; c < 8; ++c) {
            // a move command with an 8-byte parameter block (two packed coordinates)
            std::vector<uint8_t> params(8);
            // The cast keeps the low byte, so the pattern wraps: f = 59, c = 7, b = 7 gives 1829 +
            // 49 + 7 = 1885, stored as 93.
            for (size_t b = 0; b < params.size(); ++b) params[b] = static_cast<uint8_t>(f * 31 + c * 7 + b);
            frame.KeyFrames.emplace_back(20001, 100 + c, std::move(params));
        }
        frames.push_back(std::move(frame));
    }
    // 12059 is the index of the last frame built above (12000 + 59); change it together with the
    // frame count.
    return PtKeyFrameCollectionList().SetCurrentFrameIndex(12059).SetElements(std::move(frames));
}

stagehand::bench::KeyFrameCollectionList MakeFramesProto(const PtKeyFrameCollectionList& list)
{
    stagehand::bench::KeyFrameCollectionList out;
    out.set_current_frame_index(list.CurrentFrameIndex);
    for (const auto& frame : list.Elements) {
        auto* f = out.add_elements();
        f->set_frame_idx(frame.FrameIdx);
        for (const auto& info : frame.KeyFrames) {
            auto* k = f->add_key_frames();
            k->set_cmd(info.Cmd);
            k->set_entity_id(info.EntityId);
            // Building the string from an iterator range keeps zero bytes, which the parameters do
            // contain: the very first one is 0.
            k->set_params_content(std::string(info.ParamsContent.begin(), info.ParamsContent.end()));
        }
    }
    return out;
}

// Order matters from here to the last constant: objects in one source file are initialized top to
// bottom, and each of these reads one declared above it.
const PtRoom kRoom = MakeRoom();
const std::vector<uint8_t> kRoomBytes = PtRoom::Write(kRoom);
const stagehand::bench::Room kRoomProto = MakeRoomProto(kRoom);
const std::string kRoomProtoBytes = kRoomProto.SerializeAsString();

const PtKeyFrameCollectionList kFrames = MakeFrames();
const std::vector<uint8_t> kFramesBytes = PtKeyFrameCollectionList::Write(kFrames);
const stagehand::bench::KeyFrameCollectionList kFramesProto = MakeFramesProto(kFrames);
const std::string kFramesProtoBytes = kFramesProto.SerializeAsString();

// Call it after the timing loop, when state.iterations() holds the full count. The byte rate uses
// the size of the buffer passed in, so two formats with different wire sizes are compared fairly
// by time per iteration, not by bytes per second. Bytes can be a vector or a string, as only
// size() is needed.
template <class Bytes>
void Count(benchmark::State& state, const Bytes& bytes)
{
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * bytes.size()));
    state.counters["wire_bytes"] = static_cast<double>(bytes.size());
}

// ---- a room with 8 players ----

void Room_Copy(benchmark::State& state)
{
    for (auto _ : state) {
        // A new vector each pass, so the floor includes one allocation and release as well as the
        // copy.
        std::vector<uint8_t> copy(kRoomBytes);
        benchmark::DoNotOptimize(copy.data());
    }
    Count(state, kRoomBytes);
}
void Room_Encode_Stagehand(benchmark::State& state)
{
    for (auto _ : state) {
        auto bytes = PtRoom::Write(kRoom);
        benchmark::DoNotOptimize(bytes.data());
    }
    Count(state, kRoomBytes);
}
void Room_Encode_Protobuf(benchmark::State& state)
{
    for (auto _ : state) {
        auto bytes = kRoomProto.SerializeAsString();
        benchmark::DoNotOptimize(bytes.data());
    }
    Count(state, kRoomProtoBytes);
}
void Room_Decode_Stagehand(benchmark::State& state)
{
    for (auto _ : state) {
        auto room = PtRoom::Read(kRoomBytes);
        benchmark::DoNotOptimize(room.Players.data());
    }
    Count(state, kRoomBytes);
}
void Room_Decode_Protobuf(benchmark::State& state)
{
    for (auto _ : state) {
        // Declared inside the loop so that each parse starts from an empty message and its
        // construction and destruction are timed, as they are for the object returned by
        // PtRoom::Read.
        stagehand::bench::Room room;
        benchmark::DoNotOptimize(room.ParseFromArray(kRoomProtoBytes.data(), static_cast<int>(kRoomProtoBytes.size())));
    }
    Count(state, kRoomProtoBytes);
}

// ---- 60 frames of 8 commands ----

void Frames_Copy(benchmark::State& state)
{
    for (auto _ : state) {
        std::vector<uint8_t> copy(kFramesBytes);
        benchmark::DoNotOptimize(copy.data());
    }
    // The copy is rated against the Stagehand bytes, not the protobuf ones.
    Count(state, kFramesBytes);
}
void Frames_Encode_Stagehand(benchmark::State& state)
{
    for (auto _ : state) {
        auto bytes = PtKeyFrameCollectionList::Write(kFrames);
        benchmark::DoNotOptimize(bytes.data());
    }
    Count(state, kFramesBytes);
}
void Frames_Encode_Protobuf(benchmark::State& state)
{
    for (auto _ : state) {
        auto bytes = kFramesProto.SerializeAsString();
        benchmark::DoNotOptimize(bytes.data());
    }
    Count(state, kFramesProtoBytes);
}
void Frames_Decode_Stagehand(benchmark::State& state)
{
    for (auto _ : state) {
        // Builds all 60 frames with their commands anew each pass, and frees them before the next.
        auto frames = PtKeyFrameCollectionList::Read(kFramesBytes);
        benchmark::DoNotOptimize(frames.Elements.data());
    }
    Count(state, kFramesBytes);
}
void Frames_Decode_Protobuf(benchmark::State& state)
{
    for (auto _ : state) {
        stagehand::bench::KeyFrameCollectionList frames;
        benchmark::DoNotOptimize(
            frames.ParseFromArray(kFramesProtoBytes.data(), static_cast<int>(kFramesProtoBytes.size())));
    }
    Count(state, kFramesProtoBytes);
}

} // namespace

BENCHMARK(Room_Copy);
BENCHMARK(Room_Encode_Stagehand);
BENCHMARK(Room_Encode_Protobuf);
BENCHMARK(Room_Decode_Stagehand);
BENCHMARK(Room_Decode_Protobuf);
BENCHMARK(Frames_Copy);
BENCHMARK(Frames_Encode_Stagehand);
BENCHMARK(Frames_Encode_Protobuf);
BENCHMARK(Frames_Decode_Stagehand);
BENCHMARK(Frames_Decode_Protobuf);
