// stagehand-wire as its users run it: every message type encoded from JSON to its exact hex,
// decoded back to the same JSON, and bad input answered with the codec's error and exit code 1.
#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

namespace {

// Runs the stagehand-wire program as a separate process and compares its output, error text and
// exit code with fixed expectations. The WireTool fixture gives each test a temporary directory;
// Tool writes the input there, runs the command through the shell with its streams redirected to
// files, and returns what they hold as a ToolRun. The tests cover encoding and decoding, errors in
// the data, which exit with 1, and errors in the command line, which exit with 2.
struct ToolRun {
    int exitCode;
    std::string out, err;
};

class WireTool : public ::testing::Test {
protected:
    void SetUp() override
    {
        // mkdtemp writes the final name over the X characters, so this has to be a writable array
        // and not a pointer to a literal.
        char pattern[] = "/tmp/stagehand-wire-test-XXXXXX";
        ASSERT_NE(mkdtemp(pattern), nullptr);
        dir_ = pattern;
    }
    void TearDown() override { std::filesystem::remove_all(dir_); }

    // Runs the tool with `args` (plain words, no quoting needed) and `input` on standard input.
    ToolRun Tool(const std::string& args, const std::string& input = "")
    {
        // The unnamed stream is closed at the end of this statement, so the input is on disk
        // before the tool starts. Opening it also clears the input of an earlier run.
        std::ofstream(dir_ / "in") << input;
        const std::string command = std::string(STAGEHAND_WIRE_PATH) + " " + args + " <" + (dir_ / "in").string() +
                                    " >" + (dir_ / "out").string() + " 2>" + (dir_ / "err").string();
        const int status = std::system(command.c_str());
        // system returns a wait status, not the exit code, so the code has to be extracted; -1
        // stands for a command that did not exit normally. The files can be read here because
        // system waits for the command to finish.
        return {WIFEXITED(status) ? WEXITSTATUS(status) : -1, Read("out"), Read("err")};
    }

private:
    std::string Read(const char* name)
    {
        std::ifstream in(dir_ / name);
        std::stringstream s;
        // Copying an empty file sets the fail bit on s, but str() still returns an empty string,
        // which is what the checks for no output need.
        s << in.rdbuf();
        return s.str();
    }
    std::filesystem::path dir_;
};

} // namespace

TEST_F(WireTool, EveryTypeRoundTripsThroughItsExactBytes)
{
    const struct {
        const char* type;
        const char* json;    // what a user types
        const char* hex;     // its encoding
        // This can differ from the typed JSON: fields come out in wire order, tags are filled in,
        // and a field that is not encoded falls back to its default. Verified is typed as 9 in the
        // PtKeyFrameCollection row but has no bytes in the hex, so it decodes as 0.
        const char* decoded; // what decode prints for that encoding
    } cases[] = {
        {"PtErrorCode", R"({"Id":7})", "0107000000", R"({"__tag__":1,"Id":7})"},
        {"FrameIdxInfo", R"({"Cmd":20001,"EntityId":5,"ParamsContent":[1,2]})", "214e0500000000020102",
         R"({"Cmd":20001,"EntityId":5,"ParamsContent":[1,2]})"},
        {"PtKeyFrameCollection", R"({"FrameIdx":3,"KeyFrames":[],"Verified":9})", "0300000000000000",
         R"({"FrameIdx":3,"KeyFrames":[],"Verified":0})"},
        {"PtKeyFrameCollectionList",
         R"({"CurrentFrameIndex":1,"Elements":[{"FrameIdx":2,"KeyFrames":[{"Cmd":1,"EntityId":2,"ParamsContent":[]}]}]})",
         "0301000000010000000012020000000100000000080100020000000000",
         R"({"__tag__":3,"CurrentFrameIndex":1,"Elements":[{"FrameIdx":2,"KeyFrames":[{"Cmd":1,"EntityId":2,"ParamsContent":[]}],"Verified":0}]})"},
        {"PtLaunchGameData", R"({"PlayerNumber":4,"RSPort":9000})", "22282304",
         R"({"__tag__":34,"RSPort":9000,"PlayerNumber":4})"},
        {"PtRoom", R"({"RoomId":1,"Players":[{"Color":3}]})",
         "210100000001000000000280"
         "03",
         R"({"__tag__":33,"RoomId":1,"Players":[{"__tag__":128,"Color":3}]})"},
        {"PtRoomPlayer", R"({"NickName":"\u00e9","Color":3})", "840002c3a903",
         "{\"__tag__\":132,\"NickName\":\"\xC3\xA9\",\"Color\":3}"},
        {"PtRoomList", R"({"Rooms":[{"RoomId":1}]})",
         "0101000000000501"
         "01000000",
         R"({"__tag__":1,"Rooms":[{"__tag__":1,"RoomId":1}]})"},
        {"PtSearchHostResult", R"({"connectKey":"k","hashCode":-2})", "00016bfeffffff",
         R"({"connectKey":"k","hashCode":-2})"},
        {"PtFloatList", R"({"Elements":[0.1,"NaN",-0.0,"0x7fc00001"]})", "0104000000cdcccc3d0000c07f000000800100c07f",
         R"({"__tag__":1,"Elements":[0.1,"NaN",-0.0,"0x7fc00001"]})"},
        {"PtInt16List", R"({"Elements":[1,-1]})", "01020000000100ffff", R"({"__tag__":1,"Elements":[1,-1]})"},
        {"PtInt32List", R"({"Elements":[5],"__tag__":0})", "00", R"({"__tag__":0})"}, // the given tag wins
        {"PtUInt16List", R"({"Elements":[65535]})", "0101000000ffff", R"({"__tag__":1,"Elements":[65535]})"},
        {"PtUInt32List", R"({"Elements":[]})", "0100000000", R"({"__tag__":1,"Elements":[]})"},
        {"PtStringList", R"({"Elements":["ab",""]})", "0102000000000261620000",
         R"({"__tag__":1,"Elements":["ab",""]})"},
        {"PtMessagePackage", R"({"MessageId":6,"Content":[1,2]})", "06000100020102",
         R"({"MessageId":6,"Content":[1,2]})"},
    };
    for (const auto& c : cases) {
        const ToolRun encoded = Tool(std::string("encode ") + c.type, c.json);
        ASSERT_EQ(encoded.exitCode, 0) << c.type << ": " << encoded.err;
        EXPECT_EQ(encoded.out, std::string(c.hex) + "\n") << c.type;
        const ToolRun decoded = Tool(std::string("decode ") + c.type + " " + c.hex);
        ASSERT_EQ(decoded.exitCode, 0) << c.type << ": " << decoded.err;
        EXPECT_EQ(decoded.out, std::string(c.decoded) + "\n") << c.type;
        // Encoding the tool's own output must give the same bytes again, which also shows that its
        // printed forms, such as "NaN", "0x7fc00001" and an explicit __tag__, are accepted as
        // input.
        const ToolRun again = Tool(std::string("encode ") + c.type, decoded.out);
        EXPECT_EQ(again.out, std::string(c.hex) + "\n") << c.type;
    }
}

TEST_F(WireTool, BadInputGivesTheErrorAndExitCode1)
{
    const struct {
        const char* args;
        const char* input;
        // The first row's tag 01 announces a four-byte RoomId, but only the byte 07 follows. In
        // the second, the length 03 00 asks for 768 bytes and none are left. In the last, 1e39 is
        // a valid double but lies above the largest float, about 3.4e38.
        const char* err;
    } cases[] = {
        {"decode PtRoom 0107", "", "Unable to read beyond the end of the stream.\n"},
        {"decode PtSearchHostResult 0300", "",
         "The Length of bytes must be less than [2147483647],current length is 0\n"},
        {"decode PtRoom 0", "", "HEX must have an even number of hex digits\n"},
        {"encode PtRoom", R"({"Status":300})", "field Status: 300 is out of range\n"},
        {"encode PtRoom", R"({"Players":[{"Nick":"x"}]})", "unknown field Nick of PtRoomPlayer\n"},
        {"encode PtRoomPlayer", R"({"Color":"red"})", "field Color: expects an integer\n"},
        {"encode PtFloatList", R"({"Elements":[1e39]})", "field Elements[0]: is out of float range\n"},
    };
    for (const auto& c : cases) {
        const ToolRun run = Tool(c.args, c.input);
        EXPECT_EQ(run.exitCode, 1) << c.args;
        EXPECT_EQ(run.err, std::string("stagehand-wire: ") + c.err) << c.args;
        // Standard output must stay empty on failure, so that a script reading it does not take
        // partial output for a result.
        EXPECT_EQ(run.out, "") << c.args;
    }
    const ToolRun notJson = Tool("encode PtRoom", "{\"RoomId\":");
    EXPECT_EQ(notJson.exitCode, 1);
    // Only part of the message is compared here, which leaves the rest of its wording free to
    // change.
    EXPECT_NE(notJson.err.find("not one JSON object"), std::string::npos);
}

TEST_F(WireTool, HelpListsEveryTypeAndBothExitCodesAndUsageErrorsExit2)
{
    const ToolRun help = Tool("--help");
    EXPECT_EQ(help.exitCode, 0);
    for (const char* type : {"PtErrorCode", "PtKeyFrameCollectionList", "PtStringList", "PtMessagePackage"})
        EXPECT_NE(help.out.find(type), std::string::npos) << type;
    EXPECT_NE(help.out.find("1 bad input"), std::string::npos) << help.out;
    EXPECT_NE(help.out.find("2 usage errors"), std::string::npos) << help.out;
    // The rows are, in order, an unknown command, a missing hex argument, an unknown type, a
    // surplus argument and an unknown option.
    for (const char* usage :
         {"frobnicate PtRoom", "decode PtRoom", "decode Nope 00", "encode PtRoom extra", "encode --colour"}) {
        const ToolRun run = Tool(usage);
        EXPECT_EQ(run.exitCode, 2) << usage;
        // rfind with position 0 can match only at the start, so this tests for the prefix and
        // leaves the rest of the message open.
        EXPECT_EQ(run.err.rfind("stagehand-wire: ", 0), 0u) << usage << ": " << run.err;
        EXPECT_EQ(run.out, "") << usage;
    }
}
