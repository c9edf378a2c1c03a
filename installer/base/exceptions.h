#pragma once
/// How every part of the installer reports a failure.

#include "installer/base/messages.h"

#include <exception>
#include <source_location>

class BSExcptBase : public std::exception {
public:
    BSExcptBase() = default;
    const char* what() const noexcept override { return description.c_str(); }

    /// The text to show.
    BSString description;
    int code = 0;

protected:
    explicit BSExcptBase(BSString text, int errorCode = 0) : description(std::move(text)), code(errorCode) {}
};

/// A configuration action or its description failed; the codes are in installer/config/config_errors.h.
class BSConfigExcpt : public BSExcptBase {
public:
    explicit BSConfigExcpt(int errorCode, APIRET cause = 0) : BSExcptBase({}, errorCode), arc(cause) {}
    BSConfigExcpt(int errorCode, BSString text) : BSExcptBase(std::move(text), errorCode) {}

    APIRET arc = 0;
};

/// The user cancelled, or a check has said why it will not go on. Nothing more is shown.
class BSCancelExcpt : public BSExcptBase {};

class FEFatalErrorExcpt : public BSExcptBase {
public:
    explicit FEFatalErrorExcpt(BSString text) : BSExcptBase(std::move(text)) {}
    explicit FEFatalErrorExcpt(msg::Id message, const msg::Parameters& parameters = {});
};

/// An object could not be made from its description.
class FEConstructorExcpt : public BSExcptBase {
public:
    FEConstructorExcpt(PCSZ className, msg::Id message, std::source_location where = std::source_location::current());
};

/// An environment variable holds a value that is not allowed.
class FEEnvironmentExcept : public BSExcptBase {
public:
    FEEnvironmentExcept(const BSString& variable, const BSString& value);
};

class FEDatabaseExcpt : public BSExcptBase {
public:
    // What the catcher is to do with the affected package's entry.
    static constexpr int KeepEntry = 0;
    static constexpr int DeleteEntry = 1;

    /// The package may be empty.
    FEDatabaseExcpt(const BSString& package, const BSString& text, int errorCode);
    FEDatabaseExcpt(const BSString& package, msg::Id message, int errorCode);

    BSString affectedPackage;
};

/// The name of a source file as error reports give it: without directory and extension.
BSString sourceName(const std::source_location& where);
