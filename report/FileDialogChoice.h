#pragma once

#include <QString>
#include <QUrl>

// The local file that a choice in Qt Quick's own file dialog (Qt 6.4) names.
//
// A file picked in the list comes as a file URL. A typed text comes as a URL without a scheme
// that the dialog parses from its folder's path, "/" and the text, so the text is spread over
// the URL: what follows a "?" is its query, what follows a "#" its fragment, and characters that
// a URL cannot hold as they are (a space, "%", letters beyond ASCII) are escaped. The file's path
// is the text rebuilt from the whole URL: path, query and fragment, with those escapes decoded.
//
// Where the dialog makes the same URL of two texts, they name the same file: an escape typed as
// such ("%20", "%41", "%25", "%C3%A4") reads as the character it encodes (" ", "A", "%", "ä"). An
// escape the URL keeps apart from its character ("%23", "%3F", "%2F", "%3A" ...) stays as typed.
// In the root folder a typed name becomes the URL's host: no file can be told from it.
namespace FileDialogChoice {

// The local path that selectedFile names, given the folder the dialog showed; empty when the
// choice names no local file that can be told exactly (a name typed in the root folder). A typed
// absolute path is taken as typed; a typed name or relative path lies in folder.
QString localPath(const QUrl& folder, const QUrl& selectedFile);

} // namespace FileDialogChoice
