#pragma once
/// The codes of BSConfigExcpt. The comments tell what it carries as its description or its `arc`.

namespace cfg {

enum Error : int {
    ConfigSysUnreadable = 1, ///< arc
    TwoModifiers = 2,        ///< the modifiers
    BadPosition = 3,         ///< the modifiers, or those from the offending one on
    BadSearchText = 4,       ///< the modifiers from the offending one on
    NoNewLine = 5,
    ConfigSysUnwritable = 6, ///< arc
    NotImplemented = 7,
    LineWithoutValue = 8, ///< the line
    NoStatement = 9,
    BadLogEntry = 10, ///< the entry

    BadClassValue = 60, ///< the value
    NoClassList = 61,
    ClassExists = 62,        ///< its module
    RegistrationFailed = 63, ///< arc
    DeregistrationFailed = 64,
    ReplacementFailed = 65,
    UnreplacementFailed = 66,

    NoObjectLocation = 100, ///< the value
    NoObjectTitle = 101,    ///< the value
    NoObjectClass = 102,    ///< the value
    ObjectNotCreated = 103, ///< the title
    ObjectNotDestroyed = 104,

    NoProgram = 200,         ///< the value
    ProgramNotStarted = 201, ///< arc

    BadProfileValue = 300,   ///< the value
    ProfileNotWritten = 301, ///< the entry

    NoProcessName = 400,
};

} // namespace cfg
