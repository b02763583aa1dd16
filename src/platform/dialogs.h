#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <vector>

namespace tunevine {

// The last four carry words of their own: the answers about a file name that is taken.
enum class TButton { ok, yes, no, cancel, replace, skip, replaceAll, skipAll };
enum class TBoxIcon { question, error, information };

// One message box as the user sees it.
struct TMessageBox {
  std::string caption;
  std::string text;
  TBoxIcon icon = TBoxIcon::question;
  std::vector<TButton> buttons;
  TButton defaultButton = TButton::ok;
  // A report's entries (one per file, say), shown below the text as a list that scrolls, so
  // that a box of hundreds still fits the screen.
  std::vector<std::string> items = {};
};

// The answer of a box closed without a button (Esc, the frame's close button): Cancel when
// the box has one, OK when OK is its only button. A question without Cancel has none: it
// stays open until one of its buttons answers it, so that Esc cannot answer No for the user
// and throw a list away.
std::optional<TButton> escapeButtonOf(const TMessageBox& box);

struct TFileFilter {
  std::string label;     // "M3U Files"
  std::string patterns;  // "*.m3u", several joined by ";"
};

struct TFileDialogSettings {
  std::vector<TFileFilter> filters;  // the first one is selected when the dialog opens
  std::string startFolder;           // empty: the toolkit's default
  std::string fileName;              // the name shown when the dialog opens
  bool multiSelect = false;
  // A check box shown below the file list when its caption is given (save dialogs): it
  // opens as *checkBox says, and the user's setting is put back there when the dialog is
  // confirmed.
  std::string checkBoxCaption = {};
  bool* checkBox = nullptr;
};

// A question answered by picking one entry of a list.
struct TItemChoice {
  std::string caption;  // the window's title
  std::string label;    // the text above the list
  std::vector<std::string> items;
  std::size_t current = 0;
};

// Every message box and file dialog of the program, so that tests can answer them.
// Paths are bytes in the system's encoding.
class IDialogs {
 public:
  virtual ~IDialogs() = default;
  virtual TButton messageBox(const TMessageBox& box) = 0;
  // The chosen files in the order the dialog reports them; empty when cancelled. The
  // names need not exist.
  virtual std::vector<std::string> openFiles(const TFileDialogSettings& settings) = 0;
  virtual std::optional<std::string> saveFile(const TFileDialogSettings& settings) = 0;
  // The modal folder browser; the chosen folder's full path, or nothing when cancelled.
  virtual std::optional<std::string> selectfolder(const std::string& title) = 0;
  // The same browser opened at a folder the user chose before (empty: where selectfolder
  // opens). Where a platform cannot open it there, it opens as selectfolder does.
  virtual std::optional<std::string> selectfolderAt(const std::string& title,
                                                    const std::string& startFolder) {
    (void)startFolder;
    return selectfolder(title);
  }
  // One entry chosen from a list (an encoding, say), the list opening at current: the
  // index of the chosen entry, or nothing when cancelled.
  virtual std::optional<std::size_t> chooseItem(const TItemChoice& choice) = 0;
};

// The question box: caption "Notification", question icon, No the default button.
TButton askQuestion(IDialogs& dialogs, const std::string& text, std::vector<TButton> buttons);

// The toolkit's error box: caption "Error", error icon, one OK button.
void showErrorBox(IDialogs& dialogs, const std::string& text);

// The error box of a report: a summary line, then its entries in a list that scrolls.
void showErrorReport(IDialogs& dialogs, const std::string& summary, std::vector<std::string> items);

// A statement with one OK button, under the caption of the command that makes it.
void showInformationBox(IDialogs& dialogs, const std::string& caption, const std::string& text);

}  // namespace tunevine
