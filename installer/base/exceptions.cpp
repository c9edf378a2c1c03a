#include "installer/base/exceptions.h"

FEFatalErrorExcpt::FEFatalErrorExcpt(msg::Id message, const msg::Parameters& parameters)
    : BSExcptBase(dvkMessage(message, parameters))
{}

FEConstructorExcpt::FEConstructorExcpt(PCSZ className, msg::Id message, std::source_location where)
    : BSExcptBase(dvkMessage(msg::CannotConstruct,
                             {className, sourceName(where), std::to_string(where.line()), dvkMessage(message)}))
{}

FEEnvironmentExcept::FEEnvironmentExcept(const BSString& variable, const BSString& value)
    : BSExcptBase(dvkMessage(msg::BadEnvironmentValue, {variable, value}))
{}

FEDatabaseExcpt::FEDatabaseExcpt(const BSString& package, const BSString& text, int errorCode)
    : BSExcptBase("Dorvak detected an error in the global database.\n", errorCode), affectedPackage(package)
{
    if (package.notEmpty())
        description += "Affected package: " + package;
    description += "\nError description: " + text;
}

FEDatabaseExcpt::FEDatabaseExcpt(const BSString& package, msg::Id message, int errorCode)
    : FEDatabaseExcpt(package, dvkMessage(message), errorCode)
{}

BSString sourceName(const std::source_location& where)
{
    std::string_view name = where.file_name();
    name.remove_prefix(name.rfind('/') + 1);
    return name.substr(0, name.rfind('.'));
}
