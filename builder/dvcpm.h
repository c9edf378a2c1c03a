#pragma once
/// DVCPM, the archive builder.

enum class BuilderExit { Done = 0, NoPresentationManager = 1, NoSemaphore = 3, NoMessageQueue = 4 };

/// Runs the program on the main thread, which must not have a message queue yet. A second instance finds the name of
/// the semaphore in use.
BuilderExit runBuilder();
