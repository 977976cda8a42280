#pragma once
// The scrolling panel of the fetch wizard's editors, one per argument of the chosen source.

#include <QScrollArea>
#include <optional>
#include <vector>

#include "fetch/wizard_editors.h"

class QVBoxLayout;

namespace kq {

class TQSHParser_MSSQL;
class TValueParam;

class TParamsPanel : public QScrollArea {
  Q_OBJECT

 public:
  explicit TParamsPanel(QWidget* parent = nullptr);

  // Replaces the editors; false when a value list could not be read (the database path is
  // wrong), and the panel should not be used.
  bool BuildEditors(const std::vector<EditorSpec>& specs, TQSHParser_MSSQL& engine, const QString& database);
  void Clear();

  const std::vector<TValueParam*>& editors() const { return editors_; }
  TValueParam* editor(const QString& name) const;

  // The first editor that is empty or holds text its type does not accept, with the message;
  // none when every editor is filled.
  std::optional<std::pair<TValueParam*, QString>> FirstProblem() const;
  // The editors' arguments in order, separated by ",".
  QString ArgumentText() const;

 private:
  QWidget* content_ = nullptr;
  QVBoxLayout* layout_ = nullptr;
  std::vector<TValueParam*> editors_;
};

}  // namespace kq
