#pragma once

#include <QWidget>

#include <array>
#include <memory>

class QPushButton;

namespace Ui {
class SubjectPalette;
}

namespace vigilo {

class PageEditor;

// The floating subject palette (its form is SubjectPalette.ui). While it exists the grid is in subject-entry
// mode (one fixed row, row 1 selectable). It is created when opened and
// destroyed when closed; GridInput keeps the one instance.
class SubjectPalette : public QWidget {
    Q_OBJECT
public:
    static constexpr int kButtons = 11;
    static constexpr int kDeleteButton = 10;
    // After an entry the cursor moves right, but not past the last period column.
    static constexpr int kLastColumnMovedFrom = 11;

    // Placed at (SubjectLeft, SubjectTop). The caller switches the grid into
    // subject-entry mode.
    SubjectPalette(PageEditor &editor, QWidget *parent);
    ~SubjectPalette() override;

    QPushButton *button(int i) const;

Q_SIGNALS:
    // The palette is closing: the grid has its two fixed rows back and the
    // position is in the settings. The window is deleted afterwards.
    void closing();

protected:
    bool event(QEvent *event) override;
    void closeEvent(QCloseEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;

private:
    void enterSubject(int id);

    PageEditor &m_editor;
    std::unique_ptr<Ui::SubjectPalette> m_ui; // the form: SubjectPalette.ui
    std::array<QPushButton *, kButtons> m_buttons{};
    bool m_closed = false;
};

} // namespace vigilo
