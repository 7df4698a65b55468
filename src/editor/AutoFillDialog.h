#pragma once

#include "editor/PageFill.h"
#include "store/planning/FairFill.h"

#include <QDialog>

#include <array>
#include <optional>

class QLabel;
class QPushButton;
class QRadioButton;
class QSpinBox;
class QTreeWidget;

namespace vigilo {

// The automatic fill's choices and, below them, what they give before
// anything changes: each teacher's duties before and after, the spread
// (largest minus smallest) before and after, how many classes are placed
// and where, and for each class that stays open why no teacher could take
// it. Each change of a choice plans again; OK is for the plan shown and is
// offered only when it places something.
class AutoFillDialog : public QDialog {
    Q_OBJECT
public:
    // The page shown is `page` of the grade; `selection` the period columns
    // of the selection, when one spans more than a cell.
    AutoFillDialog(const SchoolYearDocument &doc, int grade, int page, const std::optional<FillColumns> &selection,
                   const FillChoice &initial, QWidget *parent = nullptr);

    FillChoice choice() const;
    const FairFillRequest &request() const { return m_request; }
    const FairFillPlan &plan() const { return m_plan; }

    QRadioButton *reachButton(FillReach reach) const { return m_reach[int(reach)]; }
    QRadioButton *scopeButton(FairCountScope scope) const { return m_scope[int(scope)]; }
    QSpinBox *capBox() const { return m_cap; }
    QLabel *summaryLabel() const { return m_summary; }
    QLabel *spreadLabel() const { return m_spread; }
    QTreeWidget *countList() const { return m_counts; }
    QTreeWidget *placementList() const { return m_placements; }
    QTreeWidget *openList() const { return m_open; }
    QPushButton *okButton() const { return m_ok; }

    // The columns of the open list: the page, then the period, its open
    // classes and why (OpenPeriodText).
    enum OpenField { OpenPageField, OpenReasonField };

private:
    void replan();
    void showPlan();

    const SchoolYearDocument &m_doc;
    int m_grade;
    int m_page;
    std::optional<FillColumns> m_selection;
    FairFillRequest m_request;
    FairFillPlan m_plan;

    std::array<QRadioButton *, 3> m_reach{};
    std::array<QRadioButton *, 3> m_scope{};
    QSpinBox *m_cap = nullptr;
    QLabel *m_summary = nullptr;
    QLabel *m_spread = nullptr;
    QTreeWidget *m_counts = nullptr;
    QTreeWidget *m_placements = nullptr;
    QLabel *m_openCaption = nullptr;
    QTreeWidget *m_open = nullptr;
    QPushButton *m_ok = nullptr;
};

} // namespace vigilo
