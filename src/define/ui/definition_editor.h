#pragma once
// The definition editor "合并报表定义": the frame of one consolidated report with its cell
// kinds and formulas, edited in the report control and saved to TBB_HDBF and TBB_HCELL.

#include <QDialog>
#include <QHash>
#include <QSqlDatabase>
#include <QString>
#include <functional>
#include <memory>
#include <optional>

#include "calc/cell_attribute.h"
#include "define/definition_params.h"
#include "define/ui/item_dialogs.h"
#include "sheet/sheet_settings.h"
#include "sheet/ui/book_view_events.h"
#include "sheet/workbook.h"

class QAction;
class QComboBox;
class QLabel;
class QMenu;
class QMenuBar;
class QPrinter;
class QProgressBar;
class QStatusBar;
class QTimer;
class QToolBar;

namespace kq {

class WorkbookView;
class Workbook;
class UndoSnapshots;
class BorderPalette;
struct BookView;
struct CellFormat;
enum class ClearMode;

class DefinitionEditor : public QDialog {
  Q_OBJECT

 public:
  // Without item dialogs, their commands are disabled.
  explicit DefinitionEditor(QSqlDatabase db, ItemDialogs itemDialogs = {}, QWidget* parent = nullptr);
  ~DefinitionEditor() override;

  // Loads the stored frame of the report and prepares it for editing. A frame that cannot
  // be read has been reported; the window is then not to be shown (false).
  bool OpenDefinition(const DefinitionParams& params);

  const DefinitionParams& params() const { return params_; }
  // The definition differs from the stored one (asked about on closing).
  bool isModified() const;
  UndoSnapshots& snapshots() const { return *snapshots_; }
  WorkbookView* bookView() const { return view_; }
  Workbook& book() const;
  QMenuBar* menuBar() const { return menuBar_; }
  QToolBar* standardBar() const { return standardBar_; }
  QToolBar* formatBar() const { return formatBar_; }
  QToolBar* drawingBar() const { return drawingBar_; }
  QStatusBar* statusBar() const { return statusBar_; }
  QComboBox* scaleBox() const { return scaleBox_; }
  QLabel* statusPanel(int panel) const;  // 1, 2, 4 or 5
  QProgressBar* progressBar() const { return progress_; }
  // Every command by its caption ("保存[&S]", "计算公式...", "行"...).
  QAction* command(const QString& caption) const { return commands_.value(caption); }

  // Kind of the face cell; absent without a kind.
  std::optional<CellKind> kindAt(int row, int column) const;

  // The commands.
  bool SaveClick();                      // true when the definition was stored
  void UndoClick();                      // "撤消"
  void RedoClick();                      // "重复"
  void SetSelectionKind(CellKind kind);  // what the cell-kind dialog hands back
  void CellTypeClick();
  void CellNameClick();
  void FormulaExplainClick();
  void PrintTitleClick();
  void InsertCellsClick();
  void BorderClick();
  void DrawClick(DrawingKind kind);  // "直线", "弧", "矩形", "圆", "图表": the next drag draws
  void FormatPainterClick();         // "格式刷": the next selection takes the chosen formats
  void AutoFillClick();              // "自动填充"
  BorderPalette* borderPalette() const { return border_; }  // null until first shown
  void FormulaClick();
  void InsertRowsClick();
  void InsertColsClick();
  void DeleteClick();
  void HideRowsClick(bool hidden);
  void HideColsClick(bool hidden);
  void RowHeightClick();
  void ColWidthClick();
  void LockRowsClick();
  void LockColsClick();
  void ClearClick(ClearMode mode);
  void SaveAsClick();
  void PreviewClick();
  void PageSetupClick();
  void PrinterSetupClick();
  void ExportFormulasClick();
  void PrintFormulasClick();
  // The calculation formulas in words printed on `printer`; the pages printed (0 for none).
  int PrintFormulas(QPrinter& printer);
  void ImportFormatClick();
  void ConsolidationItemsClick();  // "合并项目..."
  void EliminationItemsClick();    // "抵消项目..."
  // "少数股东项目...", "抵消项目平衡公式", "审核公式...": dialogs on the editor's frame book.
  void FrameDialogClick(ItemDialogs::FrameDialog ItemDialogs::*dialog);
  void ScaleEntered();

 protected:
  void reject() override;  // closing asks to save a modified definition
  void closeEvent(QCloseEvent* event) override;
  // Seams of "计算公式..." on several cells: the question "操作方式" (0 cancel, 1 change the
  // cells with formulas, 2 set those without) and the data-fetch wizard run on the calls (one
  // empty call: a new one); none when the author cancels.
  virtual int AskOperationMode(const QString& address, int withFormula, int withoutFormula);
  virtual std::optional<QStringList> RunWizardOnCalls(const QStringList& calls);

 private:
  void BuildMenus();
  void BuildStandardBar();
  void BuildFormatBar();
  void BuildStatusBar();
  void BuildDrawingBar();
  void PaintFormats(Qt::MouseButton button);
  QAction* AddCommand(const QString& caption, const std::function<void()>& run = {});
  QAction* AddToggle(const QString& caption, const std::function<void(bool)>& run);
  void UpdateTime();
  // The undo history.
  static std::unique_ptr<UndoSnapshots> CreateHistory();
  void WatchFrame();
  void QueueRecord();
  void RecordChange();
  void FrameChanged();  // a change the book does not mark itself (a sheet's layout)
  void RestartHistory();
  void UpdateUndoCommands();
  void StepHistory(bool (UndoSnapshots::*step)(Workbook&));
  void AfterItemDialog(bool unsaved);
  void UpdateKindPanel();

  // Cell events of the report control.
  void BookStartEdit(EditRequest& request);
  void BookEndEdit(EndEditRequest& request);
  void BookKeyPress(KeyPressRequest& request);
  void BookDblClick(int row, int column);

  void EditSingleFormula(int row, int column);
  void EditRangeFormulas(const CellRange& range);
  void ChangeFetchCalls(const std::vector<CellPos>& cells);
  void SetFetchCall(const std::vector<CellPos>& cells);
  bool SingleRangeSelected(const QString& noSelection, const QString& several);
  void ModifyFormat(const std::function<void(CellFormat&)>& change);
  void EditFormat(int pages);
  void SetView(const std::function<void(BookView&)>& change);
  void AfterStructureChange();
  void ShowFrame(std::shared_ptr<Workbook> frame);
  bool AskToSave();
  // The calculation formulas in words, read under the waiting window.
  QStringList ExportedFormulas();
  QString FormulaHeading() const;
  int PrintFormulaLines(QPrinter& printer, const QStringList& lines) const;

  QSqlDatabase db_;
  ItemDialogs itemDialogs_;
  DefinitionParams params_;
  WorkbookView* view_ = nullptr;
  QMenuBar* menuBar_ = nullptr;
  QToolBar* standardBar_ = nullptr;
  QToolBar* formatBar_ = nullptr;
  QToolBar* drawingBar_ = nullptr;
  std::optional<CellBlock> painterFormats_;  // while the format painter waits for its target
  QString fetchDatabase_;                    // the data-fetch wizard's database chosen last
  QStatusBar* statusBar_ = nullptr;
  QComboBox* scaleBox_ = nullptr;
  QComboBox* fontBox_ = nullptr;
  QComboBox* fontSizeBox_ = nullptr;
  QLabel* panels_[5] = {};
  QProgressBar* progress_ = nullptr;
  QTimer* clock_ = nullptr;
  QAction* borderButton_ = nullptr;
  BorderPalette* border_ = nullptr;
  QHash<QString, QAction*> commands_;
  std::unique_ptr<UndoSnapshots> snapshots_;
  bool unsaved_ = false;
  bool recordPending_ = false;
  bool closing_ = false;
};

}  // namespace kq
