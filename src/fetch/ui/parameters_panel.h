#pragma once
// The scrolling panel of the fetch wizard's editors, one per argument of the chosen source.

#include <QScrollArea>
#include <optional>
#include <vector>

#include "fetch/wizard_editors.h"

class QVBoxLayout;

namespace kq {

class FetchEngine;
class ParameterEditor;

class ParametersPanel : public QScrollArea {
  Q_OBJECT

 public:
  explicit ParametersPanel(QWidget* parent = nullptr);

  // Replaces the editors; false when a value list could not be read (the database path is
  // wrong), and the panel should not be used.
  bool BuildEditors(const std::vector<EditorSpec>& specs, FetchEngine& engine, const QString& database);
  void Clear();

  const std::vector<ParameterEditor*>& editors() const { return editors_; }
  ParameterEditor* editor(const QString& name) const;

  // The first editor that is empty or holds text its type does not accept, with the message;
  // none when every editor is filled.
  std::optional<std::pair<ParameterEditor*, QString>> FirstProblem() const;
  // The editors' arguments in order, separated by ",".
  QString ArgumentText() const;

 private:
  QWidget* content_ = nullptr;
  QVBoxLayout* layout_ = nullptr;
  std::vector<ParameterEditor*> editors_;
};

}  // namespace kq
