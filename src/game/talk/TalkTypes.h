#pragma once

/// The stage moment that asks for a talk. Other values select no talk.
enum StageTalkPendingTask : int {
    StageTalkPendingTaskStart = 0, ///< before the stage starts
    StageTalkPendingTaskGoal = 1,  ///< after the goal
};

/// Which side says a talk line.
enum TalkPositionType : int {
    TalkPositionLeft = 0,
    TalkPositionRight = 1,
};

/// How a side enters (fade_in_type) and how it leaves when the other side speaks (fade_out_type).
enum TalkFadeType : int {
    TalkFadeStepBack = 0,     ///< as an exit: shrink and step back
    TalkFadeSlideOut = 1,     ///< as an exit: slide off the screen
    TalkFadeSlideIn = 2,      ///< as an entry: slide in with a flip
    TalkFadeSlideInShake = 3, ///< as an entry: slide in with a flip, shake the screen
    TalkFadeVanish = 4,       ///< as an exit: gone at once
};

/// The screen effect at the start (message_in_type) or end (message_out_type) of a talk line.
enum TalkMessageType : int {
    TalkMessageNone = 0,
    TalkMessageShake = 1,
    TalkMessageLayerColours = 2,
    TalkMessagePictureColours = 3,
    TalkMessageWhiteOut = 4,
    TalkMessageLayerReset = 5,
    TalkMessageJump = 6,
    TalkMessageBob = 7,
    TalkMessageDrop = 8,
    TalkMessageSweep = 9,
};

/// What the typewriter label reports to its delegate.
enum TalkMessageEffectType : int {
    TalkMessageEffectStart = 0, ///< a line starts
    TalkMessageEffectEnd = 1,   ///< the line is fully shown
};

/// How a message window's picture is loaded: a frame of the sprite-frame cache, or a picture file.
enum FileLoadType : int {
    FileLoadTypeFile = 0,
    FileLoadTypeFrame = 1,
};
