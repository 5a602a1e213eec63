/*
 * Opens a box, writes the reason that matches the copy's result, and closes it after a key.
 */
#include "fileops/copy_failure.h"

#include "fileops/copy_engine.h"
#include "platform/platform.h"
#include "ui/popup.h"

namespace {

const char* reasonFor(int result) {
    switch (result) {
    case CopyNoSpace: return "\r      Not enough space !";
    case CopyNoSource: return "\r    Could not open source !";
    case CopyNoDestination: return "\r    Could not create the\n\r         destination !";
    case CopyReadErrors: return "\r    Too many read errors\n\r         in a row !";
    case CopyWriteErrors: return "\r   Too many write errors\n\r         in  a row !";
    // CopyNoMemory lands here, as would any value not listed, CopyDone included, so call this for
    // failures only.
    default: return "\r     Not enough memory !";
    }
}

}  // namespace

void showCopyFailure(int result) {
    openPopup(PopupKind::ConfirmBox);
    writeText("\n\n\r         FAILED !\n\n");
    writeText(reasonFor(result));
    // Holds the box open; the key itself is dropped.
    readChar();
    closePopup();
}
