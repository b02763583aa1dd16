// The rename tool's own window, offscreen and at the keyboard: the preview follows the
// pattern as it is typed, an error names its column and holds Rename back, Enter renames.
#include "gui/rename/rename_tool_dialog.h"

#include <gtest/gtest.h>

#include <QAbstractItemModelTester>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>
#include <QTest>

namespace tunevine {
namespace {

// Plans two rows from the pattern's text alone: the file names it gives them are the text
// with "1" and "2" after it; a pattern holding "%bad%" does not parse.
TRenamePreview fakePreview(const std::string& pattern) {
  TRenamePreview preview;
  auto parsed = parseRenamePattern(pattern);
  if (auto* error = std::get_if<TPatternError>(&parsed)) {
    preview.error = *error;
    return preview;
  }
  for (const char* n : {"1", "2"}) {
    preview.plan.push_back(
        {std::string("/m/old") + n + ".mp3",
         "/m/" + evaluatePattern(std::get<TRenamePattern>(parsed), {}) + n + ".mp3",
         TRenameStatus::rename,
         {},
         {}});
  }
  return preview;
}

std::string cell(const TRenameToolDialog& dialog, int row, int column) {
  const QAbstractItemModel* model = dialog.previewTable()->model();
  return model->data(model->index(row, column)).toString().toStdString();
}

TEST(RenameToolDialog, ThePreviewFollowsTheTypedPatternAndAnErrorHoldsRenameBack) {
  int previews = 0;
  TRenameToolDialog dialog(
      "a", [&](const std::string& p) { return ++previews, fakePreview(p); }, nullptr);
  QAbstractItemModelTester tester(dialog.previewTable()->model());
  dialog.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&dialog));
  EXPECT_EQ(cell(dialog, 0, 0), "old1.mp3");
  EXPECT_EQ(cell(dialog, 0, 1), "a1.mp3");
  EXPECT_EQ(cell(dialog, 1, 2), "rename");
  EXPECT_TRUE(dialog.renameButton()->isEnabled());

  QTest::keyClicks(dialog.patternBox(), QStringLiteral("b/c"));
  EXPECT_FALSE(dialog.renameButton()->isEnabled());  // until the preview is up to date
  ASSERT_TRUE(QTest::qWaitFor([&] { return dialog.renameButton()->isEnabled(); }, 3000));
  EXPECT_EQ(cell(dialog, 1, 1), "ab/c2.mp3");
  EXPECT_LT(previews, 4);  // one after the typing pauses, not one per key

  QTest::keyClicks(dialog.patternBox(), QStringLiteral("%bad%"));
  dialog.refreshPreview();
  EXPECT_FALSE(dialog.renameButton()->isEnabled());
  EXPECT_EQ(dialog.errorLabel()->text().toStdString(), "column 5: unknown field %bad%");
  EXPECT_EQ(cell(dialog, 1, 1), "ab/c2.mp3");  // the last good preview stays

  dialog.patternBox()->setText(QStringLiteral("%title%"));
  dialog.refreshPreview();
  EXPECT_TRUE(dialog.errorLabel()->isHidden());
  QTest::keyClick(dialog.patternBox(), Qt::Key_Return);
  EXPECT_EQ(dialog.result(), QDialog::Accepted);
  EXPECT_EQ(dialog.pattern(), "%title%");
}

TEST(RenameToolDialog, EscCancels) {
  TRenameToolDialog dialog("%title%", fakePreview, nullptr);
  dialog.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&dialog));
  QTest::keyClick(dialog.patternBox(), Qt::Key_Escape);
  EXPECT_EQ(dialog.result(), QDialog::Rejected);
}

}  // namespace
}  // namespace tunevine
