// The message catalogue: exact bytes of each message, the frame-command helpers, nested lists
// and what truncated or hostile bytes do.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>

#include "HexBytes.h"
#include "net/FrameCommand.h"
#include "net/FrameIdxInfo.h"
#include "net/PtErrorCode.h"
#include "net/PtKeyFrameCollection.h"
#include "net/PtKeyFrameCollectionList.h"
#include "net/PtLaunchGameData.h"
#include "net/PtRoom.h"
#include "net/PtRoomList.h"
#include "net/PtRoomPlayer.h"
#include "net/PtSearchHostResult.h"
#include "platform/core/base/Exceptions.h"

using namespace Net::Pt;
using NetTest::Hex;
using NetTest::ToHex;

// Runs each message through its static Write and Read and compares bytes, fields and errors.
// Messages with optional fields begin with a tag byte whose bits say which fields follow, and the
// Set methods are what turn those bits on. Others, such as FrameIdxInfo, PtKeyFrameCollection and
// PtSearchHostResult, have no tag and write their fields in fixed order. Nested messages are
// stored as length-prefixed blocks, so a fault inside one surfaces while the outer message is
// read.
TEST(Catalogue, MessagesEncodeToTheirExactBytes)
{
    PtKeyFrameCollection frame3;
    frame3.FrameIdx = 3;
    frame3.Verified = 99; // never on the wire
    PtSearchHostResult host;
    host.connectKey = "k";
    host.hashCode = -2;
    // The lowest tag bit stands for the first field. In "launch port and players" the tag 22 sets
    // bits 1 and 5, then 28 23 is 0x2328, or 9000, and 04 the player count. "launch all" sets six
    // bits, 3f, and its empty connection key still takes the two bytes 00 00, because a field set
    // to an empty value counts as present.
    const struct {
        const char* name;
        std::vector<uint8_t> bytes;
        const char* expected;
    } cases[] = {
        {"error code 7", PtErrorCode::Write(PtErrorCode().SetId(7)), "01 07 00 00 00"},
        {"fresh error code", PtErrorCode::Write(PtErrorCode()), "00"},
        {"launch port and players", PtLaunchGameData::Write(PtLaunchGameData().SetRSPort(9000).SetPlayerNumber(4)),
         "22 28 23 04"},
        {"launch all",
         PtLaunchGameData::Write(PtLaunchGameData()
                                     .SetRSAddress("h")
                                     .SetRSPort(1)
                                     .SetMapId(2)
                                     .SetConnectionKey("")
                                     .SetIsStandaloneMode(true)
                                     .SetPlayerNumber(9)),
         "3f 00 01 68 01 00 02 00 00 00 00 00 01 09"},
        {"player colour only", PtRoomPlayer::Write(PtRoomPlayer().SetColor(3)), "80 03"},
        {"frame command", FrameIdxInfo::Write(FrameIdxInfo(20001, 5, {1, 2})), "21 4e 05 00 00 00 00 02 01 02"},
        {"frame 3 without commands", PtKeyFrameCollection::Write(frame3), "03 00 00 00 00 00 00 00"},
        {"search result", PtSearchHostResult::Write(host), "00 01 6b fe ff ff ff"},
        {"room id and owner", PtRoom::Write(PtRoom().SetRoomId(1).SetRoomOwnerUserId("u")), "09 01 00 00 00 00 01 75"},
        {"key frame list index", PtKeyFrameCollectionList::Write(PtKeyFrameCollectionList().SetCurrentFrameIndex(-1)),
         "01 ff ff ff ff"},
    };
    for (const auto& c : cases) EXPECT_EQ(ToHex(c.bytes), c.expected) << c.name;
}

TEST(Catalogue, DecodingSetsOnlyTheFieldsWhoseBitIsSet)
{
    // The tag 80 has bit 7 alone, the colour, so the single byte after it is the colour and the
    // other seven fields have to report absent.
    auto player = PtRoomPlayer::Read(Hex("80 03"));
    EXPECT_TRUE(player.HasColor());
    EXPECT_EQ(player.Color, 3);
    const std::function<bool(const PtRoomPlayer&)> others[] = {
        &PtRoomPlayer::HasEntityId, &PtRoomPlayer::HasTeamId, &PtRoomPlayer::HasNickName, &PtRoomPlayer::HasUserId,
        &PtRoomPlayer::HasPassword, &PtRoomPlayer::HasStatus, &PtRoomPlayer::HasType};
    for (const auto& has : others) EXPECT_FALSE(has(player));
    auto launch = PtLaunchGameData::Read(Hex("22 28 23 04"));
    EXPECT_EQ(launch.RSPort, 9000);
    EXPECT_EQ(launch.PlayerNumber, 4);
    EXPECT_FALSE(launch.HasRSAddress());
    EXPECT_FALSE(launch.HasMapId());
}

TEST(Catalogue, PropertyAloneDoesNotMarkAFieldPresent)
{
    PtRoom room;
    room.RoomId = 5;
    room.Players = {PtRoomPlayer().SetEntityId(1)};
    // Plain assignment leaves the tag bits off, and Write skips fields whose bit is off, so the
    // values are lost on the wire and one zero tag byte remains.
    EXPECT_EQ(ToHex(PtRoom::Write(room)), "00");
    room.SetStatus(2);
    // SetStatus turns on bit 1 alone; the room id and players assigned earlier still stay out.
    EXPECT_EQ(ToHex(PtRoom::Write(room)), "02 02");
}

TEST(Catalogue, NestedListsStoreEachElementAsItsOwnBlock)
{
    PtRoomList list;
    list.SetRooms({PtRoom().SetRoomId(1), PtRoom().SetMaxPlayerCount(8).SetPlayers({PtRoomPlayer().SetColor(3)})});
    // Room 1 is a block of kind 0 with 5 bytes: the tag and a four-byte id. Room 2 has 0a, or 10,
    // bytes: tag 30 for bits 4 and 5, one byte for the maximum, four for the player count, and
    // four for the player's own block 00 02 80 03.
    EXPECT_EQ(ToHex(PtRoomList::Write(list)),
              "01 02 00 00 00"           // bit 0, two rooms
              " 00 05 01 01 00 00 00"    // room 1: its own __tag__ and id
              " 00 0a 30 08 01 00 00 00" // room 2: tag, max players, one player
              " 00 02 80 03");
    EXPECT_EQ(PtRoomList::Read(PtRoomList::Write(list)), list);

    PtKeyFrameCollection a;
    a.FrameIdx = 7;
    // 300 content bytes exceed a one-byte count, so the longer block header is exercised two
    // levels down as well.
    a.KeyFrames = {FrameIdxInfo(1, 2, {}), FrameIdxInfo(20002, 3, std::vector<uint8_t>(300, 1))};
    auto frames = PtKeyFrameCollectionList().SetCurrentFrameIndex(9).SetElements({a, PtKeyFrameCollection()});
    auto back = PtKeyFrameCollectionList::Read(PtKeyFrameCollectionList::Write(frames));
    EXPECT_EQ(back, frames);
    EXPECT_EQ(back.Elements[0].KeyFrames[1].ParamsContent.size(), 300u);
}

TEST(Catalogue, LongNestedElementsTakeTheLongerBlockHeader)
{
    // an element over 255 bytes moves to the 3-byte header, one over 65535 to the 5-byte one
    for (size_t nameLength : {250u, 260u, 70000u}) {
        auto room = PtRoom().SetPlayers({PtRoomPlayer().SetNickName(std::string(nameLength, 'n'))});
        auto viaNested = PtRoom::Write(room);
        General::ByteBuffer expected(32);
        // The expected bytes are put together by hand: tag 20 for bit 5, one element, then the
        // separately encoded player as a block. Nested writing has to give exactly the same.
        expected.WriteByte(0x20).WriteInt32(1).WriteBytes(PtRoomPlayer::Write(room.Players[0]));
        EXPECT_EQ(viaNested, expected.Getbuffer()) << nameLength;
        EXPECT_EQ(PtRoom::Read(viaNested), room) << nameLength;
    }
}

TEST(Catalogue, FrameCommandHelpers)
{
    using Synchronize::Game::Lockstep::Frame::FrameCommand;
    FrameIdxInfo move(FrameCommand::SYNC_MOVE, 5, {1, 2});
    EXPECT_EQ(move.ToString(), "[CMD=20001 EntityID=5 Content=1,2]");
    EXPECT_EQ(FrameIdxInfo(0, 0, {}).ToString(), "[CMD=0 EntityID=0 Content=]");

    // EqualsInfo looks at command and entity and ignores the content, so {9} matches {1, 2}.
    EXPECT_TRUE(move.EqualsInfo(FrameIdxInfo(20001, 5, {9})));
    EXPECT_FALSE(move.EqualsInfo(FrameIdxInfo(20002, 5, {1, 2})));

    // The last row differs in content alone and still compares as 0, so a zero from CompareTo does
    // not mean equal messages. In the third row 0xFFFFFFFF would be -1 if read as signed and would
    // sort the other way.
    const struct {
        FrameIdxInfo a, b;
        int sign;
    } order[] = {
        {FrameIdxInfo(2, 7, {}), FrameIdxInfo(1, 7, {}), 1},           // same entity: by command
        {FrameIdxInfo(60000, 1, {}), FrameIdxInfo(0, 2, {}), -1},      // entity first, whatever the command
        {FrameIdxInfo(1, 0xFFFFFFFFu, {}), FrameIdxInfo(1, 1, {}), 1}, // unsigned entity ids
        {FrameIdxInfo(3, 3, {1}), FrameIdxInfo(3, 3, {2}), 0},
    };
    for (const auto& c : order) {
        const int r = c.a.CompareTo(c.b);
        // Reduces the result to -1, 0 or 1, so the test relies on its sign and not its size.
        EXPECT_EQ((r > 0) - (r < 0), c.sign) << c.a.ToString() << " vs " << c.b.ToString();
    }

    FrameIdxInfo copy = move.Clone();
    // The clone needs content bytes of its own; if they were shared, the original would show 42 as
    // well.
    copy.ParamsContent[0] = 42;
    EXPECT_EQ(move.ParamsContent[0], 1);
    EXPECT_EQ(copy.Cmd, move.Cmd);
}

TEST(Catalogue, KeyFrameCollectionHelpers)
{
    PtKeyFrameCollection a, b;
    a.FrameIdx = 4;
    a.KeyFrames = {FrameIdxInfo(1, 1, {})};
    b.KeyFrames = {FrameIdxInfo(2, 2, {7}), FrameIdxInfo(3, 3, {})};
    // The frames of b go behind those of a in their order, while a keeps its own FrameIdx of 4.
    a.AddKeyFramesRange(b);
    ASSERT_EQ(a.KeyFrames.size(), 3u);
    EXPECT_EQ(a.KeyFrames[1].Cmd, 2);
    EXPECT_EQ(a.ToString(),
              "FrameIdx:4\n[CMD=1 EntityID=1 Content=]\n[CMD=2 EntityID=2 Content=7]\n[CMD=3 EntityID=3 Content=]\n");
    // Source and target are the same list here, so the append has to cope with its source growing
    // or moving while it is copied: three frames become six.
    a.AddKeyFramesRange(a);
    EXPECT_EQ(a.KeyFrames.size(), 6u);
}

TEST(Catalogue, TruncatedOrHostileBytesFailWithTheCodecErrors)
{
    // Huge counts fail by running out of input: in "room players 2^31-1" the block 00 01 00 is one
    // player with an empty tag, and the next finds no bytes. In "nested element cut" the block
    // claims five bytes but yields the three present without complaint, so the error comes from
    // decoding the player inside it.
    const struct {
        const char* name;
        std::function<void()> read;
    } cases[] = {
        {"error code cut", [] { PtErrorCode::Read(Hex("01 07 00")); }},
        {"empty input", [] { PtRoom::Read(Hex("")); }},
        {"frame command cut", [] { FrameIdxInfo::Read(Hex("21 4e 05 00")); }},
        {"search result bad kind", [] { PtSearchHostResult::Read(Hex("07 00")); }},
        {"room players 2^31-1", [] { PtRoom::Read(Hex("20 ff ff ff 7f 00 01 00")); }},
        {"room list 2^31-1", [] { PtRoomList::Read(Hex("01 ff ff ff 7f")); }},
        {"key frames 2^31-1", [] { PtKeyFrameCollection::Read(Hex("00 00 00 00 ff ff ff 7f 00 00")); }},
        {"nested element cut", [] { PtRoom::Read(Hex("20 01 00 00 00 00 05 01 01 00")); }},
        {"launch address kind 9", [] { PtLaunchGameData::Read(Hex("01 09 01")); }},
        {"frame list element negative length",
         [] { PtKeyFrameCollectionList::Read(Hex("02 01 00 00 00 02 ff ff ff ff")); }},
    };
    for (const auto& c : cases) EXPECT_THROW(c.read(), Engine::Exception) << c.name;
    // zero and negative counts decode to empty lists
    auto room = PtRoom::Read(Hex("20 00 00 00 80"));
    // The tag bit was set, so the field counts as present although its count, -2147483648, gave no
    // players. HasPlayers therefore does not promise a non-empty list.
    EXPECT_TRUE(room.HasPlayers());
    EXPECT_TRUE(room.Players.empty());
    EXPECT_TRUE(PtKeyFrameCollection::Read(Hex("01 00 00 00 fe ff ff ff")).KeyFrames.empty());
}
