#pragma once

/** How an operation of a command sender ended. */
enum class CmdResult {
    /** A read brought its reply; a write was sent whole, which is all that most cameras let us know. */
    Done,
    /** The arguments were refused, the camera was not reached, or its reply was missing or unusable. */
    Failed,
    /** This sender has no such command. Nothing was sent. */
    Unsupported,
};

constexpr bool isDone(CmdResult result) {
    return result == CmdResult::Done;
}

constexpr CmdResult doneIf(bool bDone) {
    return bDone ? CmdResult::Done : CmdResult::Failed;
}
