// The "4KA" page: the 4KA signals of the whole market with their flag and event colours,
// filtered to stocks or funds by three exclusive check boxes, and one security's history with
// the stage texts of the day-state scans.
#pragma once
#include "list_page.h"

class QCheckBox;
class QStandardItemModel;
class KA4Thread;

class Q4ka : public ListPage {
    Q_OBJECT
public:
    explicit Q4ka(QWidget *parent = nullptr);
    ~Q4ka() override;

    static const ListPageSpec &listSpec();

    // Opens the history of a security (its market key); the previous security's rows stay
    // until the new history arrives.
    void showHistory(const QString &code) override;

    QString historyCode;  // market key of the security the history tab shows
    QCheckBox *showAll = nullptr;  // "全部显示"
    QCheckBox *showA = nullptr;    // "A股显示"
    QCheckBox *showEtf = nullptr;  // "ETF显示"

signals:
    void updateView_etf();
    void updateView_HIS_etf();

public slots:
    void onUpdateView() override;
    void onUpdateView_HIS() override;
    void tabcurrentChanged(int index) override;
    void onStateChanged1(int);
    void onStateChanged2(int);
    void onStateChanged3(int);

protected:
    void buildWidgets() override;
    void todayRow(ListRows &rows, const char *record) override;
    void historyRow(ListRows &rows, const char *blob, int day) override;
    bool acceptRecord(const QByteArray &code, const char *record) const override;
    QString historyKey() const override { return historyCode; }

private:
    // A box was clicked: a checked box unchecks the other two (without their own refills),
    // then the today table is refilled once.
    void boxChanged(QCheckBox *box);
    void loadBoxes();
    void saveBoxes() const;
};

// Sets the background of the item at (row, column) from a flag: kind "0" a signal flag
// (2 red, 1 yellow, -2 green), any other kind an event flag (1 red, -1 green); any other value
// fully transparent.
void set_color_4ka(QStandardItemModel *model, int state, int row, int column, const QString &kind);
