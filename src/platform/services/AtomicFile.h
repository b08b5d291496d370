// Replacing a file's whole content so that a reader, or the next start after a crash, sees
// either the old content or the new one and never a mix: the bytes go to a temporary file
// beside the target, are flushed to disk, and the temporary file is then renamed over it.
#pragma once

#include <functional>
#include <string>

namespace Engine {

// The points of an atomic write at which a test may interrupt it.
enum class WriteStage {
    TemporaryPartlyWritten, // half of the bytes are in the temporary file
    TemporaryWritten,       // all bytes are in the temporary file and on disk, not yet renamed
    Replaced,               // the temporary file has been renamed over the target
};

// Called at each stage; a hook that throws (or ends the process) interrupts the write there.
using WriteStageHook = std::function<void(WriteStage)>;

// The temporary file used while replacing path: path + ".tmp".
std::string TemporaryPathFor(const std::string& path);

// Replaces the content of path with content. Throws Engine::IOException when the file cannot
// be written; the old content is then left as it was and the temporary file removed.
void WriteFileAtomically(const std::string& path, const std::string& content, const WriteStageHook& hook = {});

} // namespace Engine
