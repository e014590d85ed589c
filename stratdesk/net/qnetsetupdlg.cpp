/*
 * Shows the process-wide proxy record and server choice in a dialog and writes them back when the
 * button is clicked or the dialog is destroyed. The constructor fills the controls and starts a
 * probe thread, whose update_delay signal brings measured delays to the labels. apply_to_settings
 * carries the controls into the globals, and both callers here save the settings straight after
 * it.
 */
#include "qnetsetupdlg.h"

#include "fixed_text.h"
#include "globals.h"
#include "mythread.h"
#include "server_select.h"
#include "settings.h"
#include "ui_qnetsetupdlg.h"

#include <QCheckBox>
#include <QDebug>
#include <QElapsedTimer>
#include <cstring>

QNetSetupDlg::QNetSetupDlg(QWidget *parent) : QDialog(parent), ui(new Ui::QNetSetupDlg)
{
    ui->setupUi(this);

    const ProxyRecord proxy = proxy_snapshot();
    if (proxy.nqiyong != 0)
        ui->checkBox->setChecked(true);
    else
        set_proxy_fields_enabled(false);
    if (proxy.ntype == 0)
        ui->radioButton->setChecked(true);
    else
        ui->radioButton_2->setChecked(true);
    ui->lineEdit->setText(QString::fromLatin1(fixed_bytes(proxy.ip)));
    ui->lineEdit_2->setText(QString::number(proxy.nport));
    ui->lineEdit_3->setText(from_gbk_field(proxy.user));
    ui->lineEdit_4->setText(from_gbk_field(proxy.passwd));

    // The automatic choice wins over g_select_index; an index outside 0 to 2 leaves all four boxes
    // unticked.
    if (g_select_auto == 0)
        ui->checkBox_5->setChecked(true);
    else if (g_select_index == 0)
        ui->checkBox_2->setChecked(true);
    else if (g_select_index == 1)
        ui->checkBox_3->setChecked(true);
    else if (g_select_index == 2)
        ui->checkBox_4->setChecked(true);

    m_pThread = new MyThread(this);
    connect(m_pThread, &MyThread::update_delay, this, &QNetSetupDlg::update_delay);
    // Set before start(), so the new thread finds the request already there.
    m_pThread->m_nProbe = 1;
    m_pThread->start();
}

QNetSetupDlg::~QNetSetupDlg()
{
    QElapsedTimer t;
    t.start();
    // From here on update_delay returns early, so a delay delivered during the teardown leaves the
    // labels alone.
    m_nClosing = 1;
    // The controls have to be read before ui is deleted, and the thread has to end before that
    // too, because its signal leads to the labels.
    apply_to_settings();
    save_proxy_settings();
    // A probe under way ends within the library's connect time-out.
    stop_and_wait(m_pThread);
    m_pThread = nullptr;
    delete ui;
    qDebug().noquote() << QStringLiteral("QNetSetupDlg is exit -----------------------%1").arg(t.elapsed());
}

void QNetSetupDlg::set_proxy_fields_enabled(bool on)
{
    for (QWidget *w : {static_cast<QWidget *>(ui->lineEdit), static_cast<QWidget *>(ui->lineEdit_2),
                       static_cast<QWidget *>(ui->lineEdit_3), static_cast<QWidget *>(ui->lineEdit_4),
                       static_cast<QWidget *>(ui->radioButton), static_cast<QWidget *>(ui->radioButton_2)})
        w->setEnabled(on);
}

void QNetSetupDlg::apply_to_settings()
{
    // Starting from the current record lets a refused input keep its old value: an address of 64
    // bytes is passed over whole, not cut.
    ProxyRecord proxy = proxy_snapshot();
    proxy.nqiyong = ui->checkBox->isChecked() ? 1 : 0;
    proxy.ntype = ui->radioButton->isChecked() ? 0 : 1;
    const QByteArray ip = ui->lineEdit->text().toLatin1();
    if (ip.size() <= 63)
        set_fixed_bytes(proxy.ip, ip);
    // A port that is no port (not a number, 0, above 65535) keeps the one before.
    bool ok = false;
    const int port = ui->lineEdit_2->text().toInt(&ok);
    if (ok && port >= 1 && port <= 65535)
        proxy.nport = port;
    // The limits count encoded bytes, not characters: a Chinese character takes two bytes in GBK,
    // so 15 of them (30 bytes) are accepted and 16 (32 bytes) leave the old name in place.
    const QByteArray user = to_gbk(ui->lineEdit_3->text());
    if (user.size() <= 31)
        set_fixed_bytes(proxy.user, user);
    const QByteArray pass = to_gbk(ui->lineEdit_4->text());
    if (pass.size() <= 31)
        set_fixed_bytes(proxy.passwd, pass);
    // Only a change is written: probe threads read the record.
    const ProxyRecord before = proxy_snapshot();
    if (std::memcmp(&before, &proxy, sizeof proxy) != 0)
        set_proxy_record(proxy);

    // With no box ticked this becomes -1 and g_select_index keeps its earlier value.
    g_select_auto = ui->checkBox_5->isChecked() ? 0 : -1;
    if (ui->checkBox_2->isChecked())
        g_select_index = 0;
    else if (ui->checkBox_3->isChecked())
        g_select_index = 1;
    else if (ui->checkBox_4->isChecked())
        g_select_index = 2;
}

void QNetSetupDlg::on_checkBox_clicked() { set_proxy_fields_enabled(ui->checkBox->isChecked()); }

// Makes the four boxes one exclusive group. setChecked() does not emit clicked(), so the slots
// below do not set each other off, and clicking a box that is already ticked ticks it again.
void QNetSetupDlg::tick_only(int box)
{
    // Position 0 is the automatic choice; positions 1 to 3 stand for server index 0 to 2.
    QCheckBox *boxes[4] = {ui->checkBox_5, ui->checkBox_2, ui->checkBox_3, ui->checkBox_4};
    for (int i = 0; i < 4; ++i)
        boxes[i]->setChecked(i == box);
}

void QNetSetupDlg::on_checkBox_5_clicked() { tick_only(0); }
void QNetSetupDlg::on_checkBox_2_clicked() { tick_only(1); }
void QNetSetupDlg::on_checkBox_3_clicked() { tick_only(2); }
void QNetSetupDlg::on_checkBox_4_clicked() { tick_only(3); }

void QNetSetupDlg::update_delay(int index, int delay)
{
    if (m_nClosing)
        return;
    const QString text = delay == SERVER_DELAY_FAILED ? QStringLiteral("超时") : QString::number(delay);
    if (index == 0)
        ui->label_delay1->setText(text);
    else if (index == 1)
        ui->label_delay2->setText(text);
    else if (index == 2)
        ui->label_delay3->setText(text);
}

void QNetSetupDlg::on_pushButton_clicked()
{
    // The server choice reads the globals written here, so this comes first. It works with the
    // delays already stored, since the new probe is only asked for afterwards.
    apply_to_settings();
    save_proxy_settings();
    select_server_lanchuan();
    m_pThread->m_nProbe = 1;
    m_pThread->wake();
}
