#include <os2/error_texts.h>

#include <os2/codepages.h>
#include <os2/format.h>

#include <algorithm>

namespace {

constexpr struct Message {
    APIRET number;
    PCSZ text;
} Messages[] = {
    {NO_ERROR, "There was no error."},
    {ERROR_INVALID_FUNCTION, "The system has no such function."},
    {ERROR_FILE_NOT_FOUND, "The file was not found."},
    {ERROR_PATH_NOT_FOUND, "The directory was not found."},
    {ERROR_TOO_MANY_OPEN_FILES, "Too many files are open."},
    {ERROR_ACCESS_DENIED, "Access was denied."},
    {ERROR_INVALID_HANDLE, "The handle does not stand for anything that is open."},
    {ERROR_NOT_ENOUGH_MEMORY, "There is not enough memory."},
    {ERROR_BAD_ENVIRONMENT, "The environment is not valid."},
    {ERROR_BAD_FORMAT, "The file is damaged or has the wrong format."},
    {ERROR_INVALID_DATA, "The data is not valid."},
    {ERROR_INVALID_DRIVE, "There is no such drive."},
    {ERROR_CURRENT_DIRECTORY, "The current directory cannot be removed."},
    {ERROR_NOT_SAME_DEVICE, "The file cannot be moved to another drive."},
    {ERROR_WRITE_PROTECT, "The drive is write-protected."},
    {ERROR_NOT_READY, "The drive is not ready."},
    {ERROR_SECTOR_NOT_FOUND, "The disk has no such sector."},
    {ERROR_WRITE_FAULT, "The device could not be written to."},
    {ERROR_READ_FAULT, "The device could not be read."},
    {ERROR_GEN_FAILURE, "A device has failed."},
    {ERROR_SHARING_VIOLATION, "The file is in use by another program."},
    {ERROR_HANDLE_EOF, "The file ends too early."},
    {ERROR_NOT_SUPPORTED, "The request is not supported."},
    {ERROR_NETWORK_ACCESS_DENIED, "Access to the network was denied."},
    {ERROR_INVALID_PARAMETER, "A parameter is not valid."},
    {ERROR_NO_PROC_SLOTS, "No further program can be started."},
    {ERROR_NOT_FROZEN, "The thread is not suspended."},
    {ERROR_OPEN_FAILED, "The file could not be opened."},
    {ERROR_BUFFER_OVERFLOW, "The result is too long for its buffer."},
    {ERROR_DISK_FULL, "The disk is full."},
    {ERROR_INSUFFICIENT_BUFFER, "There is too much data for the request."},
    {ERROR_INVALID_NAME, "The name holds a character that is not allowed."},
    {ERROR_PROC_NOT_FOUND, "The module has no such entry point."},
    {ERROR_NEGATIVE_SEEK, "The position lies before the start of the file."},
    {ERROR_LABEL_TOO_LONG, "The volume label is longer than 11 characters."},
    {ERROR_MAX_THRDS_REACHED, "No further thread can be started."},
    {ERROR_ALREADY_EXISTS, "An object of that name already exists."},
    {ERROR_SEM_NOT_FOUND, "There is no semaphore of that name."},
    {ERROR_INVALID_EXE_SIGNATURE, "The file does not have the signature of a program."},
    {ERROR_BAD_EXE_FORMAT, "The file is not a program that can run on this system."},
    {ERROR_ENVVAR_NOT_FOUND, "The environment variable is not set."},
    {ERROR_FILENAME_EXCED_RANGE, "The file name or its extension is too long."},
    {ERROR_INVALID_SIGNAL_NUMBER, "There is no such signal."},
    {ERROR_NO_DATA, "There is no data."},
    {ERROR_INVALID_EA_NAME, "The name of the extended attribute is not valid."},
    {ERROR_EA_LIST_TOO_LONG, "The extended attributes are too large."},
    {ERROR_EA_FILE_CORRUPT, "The extended attributes are damaged."},
    {ERROR_DUPLICATE_NAME, "The name is already in use."},
    {ERROR_NOT_OWNER, "The semaphore belongs to another thread."},
    {ERROR_ALREADY_POSTED, "The semaphore has already been posted."},
    {ERROR_ALREADY_RESET, "The semaphore has already been reset."},
    {ERROR_INVALID_PROCID, "There is no such process."},
    {ERROR_INVALID_PDELTA, "The priority level is out of range."},
    {ERROR_INVALID_PCLASS, "There is no such priority class."},
    {ERROR_INVALID_THREADID, "There is no such thread."},
    {ERROR_MR_MID_NOT_FOUND, "The message was not found in the message file."},
    {ERROR_MR_INV_MSGF_FORMAT, "The message file is damaged."},
    {ERROR_QUE_PROC_NOT_OWNED, "The queue belongs to another process."},
    {ERROR_QUE_DUPLICATE, "A queue of that name already exists."},
    {ERROR_QUE_INVALID_NAME, "The name of the queue is not valid."},
    {ERROR_QUE_INVALID_HANDLE, "The queue is not open."},
    {ERROR_QUE_NAME_NOT_EXIST, "There is no queue of that name."},
    {ERROR_INVALID_FREQUENCY, "The speaker cannot sound that frequency."},
    {ERROR_INVALID_ADDRESS, "There is no memory at that address."},
    {ERROR_TIMEOUT, "The time ran out."},
};

} // namespace

APIRET DosGetMessage(ULONG number, PCSZ file, std::string& text)
{
    if (!os2::equalIgnoringCase(file, os2::SystemMessageFile))
        return ERROR_FILE_NOT_FOUND;
    const auto* message = std::ranges::find(Messages, number, &Message::number);
    const bool found = message != std::end(Messages);
    text = os2::format("SYS%04u: %s\r\n", number, found ? message->text : "The system has no text for this error.");
    return found ? NO_ERROR : ERROR_MR_MID_NOT_FOUND;
}
