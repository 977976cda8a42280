#pragma once
// One editor of the fetch wizard's parameter panel: a caption and, by the kind of argument,
// a drop-down, a text box with a value-picker button, or a calendar.

#include <QString>
#include <QStringList>
#include <QWidget>
#include <vector>

#include "fetch/wizard_editors.h"

class QComboBox;
class QDateEdit;
class QLabel;
class QLineEdit;
class QPushButton;

namespace kq {

class FetchEngine;

class ParameterEditor : public QWidget {
  Q_OBJECT

 public:
  ParameterEditor(EditorSpec spec, QWidget* parent = nullptr);

  const EditorSpec& spec() const { return spec_; }
  // Reads the field's value list into the editor; false when the engine gave the fallback list.
  bool LoadValueList(FetchEngine& engine, const QString& database);

  QString text() const;
  void setText(const QString& text);
  // The argument of the fetch expression this editor gives.
  QString Argument() const;
  void FocusEditor();

  QComboBox* comboBox() const { return combo_; }
  QLineEdit* lineEdit() const { return edit_; }
  QPushButton* pickerButton() const { return picker_; }
  QDateEdit* calendar() const { return date_; }

 private:
  void UseComboBox(const QStringList& lines);
  void UseLineEdit();
  void OpenPicker();
  void CheckInput();

  EditorSpec spec_;
  QLabel* caption_ = nullptr;
  QComboBox* combo_ = nullptr;
  QLineEdit* edit_ = nullptr;
  QPushButton* picker_ = nullptr;
  QDateEdit* date_ = nullptr;
  std::vector<QStringList> rows_;  // the value list: value and note
  QStringList titles_;
};

}  // namespace kq
