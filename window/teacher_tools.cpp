#include "teacher_tools.h"

#include "form1.h"
#include "help_window.h"
#include "regional_settings.h"
#include "run_table.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QKeySequence>
#include <QPainter>
#include <QShortcut>

namespace {

QImage pictureOf(const DrawingSurface &surface)
{
    return QImage(reinterpret_cast<const uchar *>(surface.bits()), surface.width(),
        surface.height(), surface.width() * 4, QImage::Format_RGB32);
}

} // namespace

TeacherTools::TeacherTools(TForm1 &form) : QObject(&form), m_form(form)
{
    setObjectName(QStringLiteral("TeacherTools"));
    const auto shortcut = [this](QKeySequence keys, void (TeacherTools::*action)()) {
        auto *key = new QShortcut(keys, &m_form);
        key->setContext(Qt::WindowShortcut);
        connect(key, &QShortcut::activated, this, action);
    };
    shortcut(QKeySequence(Qt::CTRL | Qt::Key_C), &TeacherTools::copyRunTable);
    shortcut(QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_C), &TeacherTools::copyGraphs);
    shortcut(QKeySequence(Qt::Key_F1), &TeacherTools::showHelp);
}

void TeacherTools::copyRunTable()
{
    const std::string table = RunTable(Motion, decimalSeparator().toStdString());
    if (table.empty())
        return;
    QGuiApplication::clipboard()->setText(QString::fromStdString(table));
}

void TeacherTools::showHelp()
{
    if (!m_help) {
        m_help = new HelpWindow(&m_form);
        // Closed, it hands the keyboard back to the window, to the control that had it.
        connect(m_help, &QDialog::finished, &m_form, [this] { m_form.activateWindow(); });
    }
    m_help->show();
    m_help->raise();
    if (!m_help->isActiveWindow())
        m_help->activateWindow();
}

void TeacherTools::copyGraphs()
{
    if (Motion.n <= 0)
        return;
    QGuiApplication::clipboard()->setImage(graphsPicture());
}

QImage TeacherTools::graphsPicture() const
{
    const TPaintBox *graphs[] = { m_form.Bild1, m_form.Bild2, m_form.Bild3 };
    QRect bounds;
    for (const TPaintBox *graph : graphs)
        bounds |= graph->geometry();
    QImage picture(bounds.size(), QImage::Format_RGB32);
    picture.fill(QColor::fromRgb(m_form.Bild1->canvas().background()));
    QPainter painter(&picture);
    for (const TPaintBox *graph : graphs)
        painter.drawImage(graph->geometry().topLeft() - bounds.topLeft(), pictureOf(graph->canvas()));
    return picture;
}
