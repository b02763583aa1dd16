#pragma once

#include <QString>
#include <optional>
#include <string>

namespace tunevine {

// Where the user manual stands beside a program in this folder: the same relative place in
// an installation (bin/ and share/tunevine/manual/) and in a build tree, where the build
// copies it beside every program folder.
QString userManualPath(const QString& programFolder);
// The manual of the running program, when it is there.
std::optional<std::string> findUserManual();

// The About box's text: the version, the licence and where the manual is (or where it was
// looked for).
std::string aboutText();

}  // namespace tunevine
