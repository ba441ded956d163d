#pragma once
// The workspace cards' controls: deleting the stored last AI proposal, the date format of
// the date tools, and resetting the editing-tool layout. Both deletions ask first ("취소",
// then the destructive button) and call only their model operation; the model reports the
// outcome on the main status line.
class QWidget;

namespace qm {

class AppModel;
class Dialogs;

namespace WorkspaceSettings {
// "날짜 입력 형식": one row per format, shown by the fixed sample of 13 September 2026.
QWidget* makeDateFormatPicker(AppModel& model, QWidget* parent);
// "처음 배치 복원", always enabled.
QWidget* makeRestoreToolLayoutButton(AppModel& model, Dialogs& dialogs, QWidget* parent);
}  // namespace WorkspaceSettings

}  // namespace qm
