#include "table_readers.h"
#include "texts.h"
#include "window_search.h"

#include "fixed_text.h"

#include <QFile>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

constexpr int kMaxLines = 1500;
constexpr int kMaxCells = 16;
const char kGap[] = "        ";   // eight spaces separate two columns
constexpr size_t kGapLen = 8;

// Opens the exported file only when it is a regular file (no folder, link, device or pipe).
FILE *open_regular(const QByteArray &path, struct stat *st)
{
    const int fd = ::open(path.constData(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0)
        return nullptr;
    FILE *file = ::fstat(fd, st) == 0 && S_ISREG(st->st_mode) ? ::fdopen(fd, "r") : nullptr;
    if (!file)
        ::close(fd);
    return file;
}

// Splits a line into at most 16 cells, each ended by a gap of eight spaces: a last cell without
// one is dropped. A header cell loses its leading spaces and a gap there is eight spaces exactly,
// so one of sixteen or more ends the header; a row's gap takes every space up to the next cell.
void split_cells(const char *line, char (*cells)[32], bool header)
{
    const char *rest = line;
    for (int cell = 0; cell < kMaxCells; ++cell) {
        const char *gap = std::strstr(rest, kGap);
        if (!gap || gap == rest)
            break;
        const char *text = rest;
        while (header && text < gap && *text == ' ')
            ++text;
        set_fixed_gbk(cells[cell], 32, QByteArray(text, int(gap - text)));
        for (rest = gap + kGapLen; !header && *rest == ' ';)
            ++rest;
    }
}

} // namespace

int TDX_PositionsByExport(HWND terminal, const char *title, TableRecord *record)
{
    const TerminalTexts &t = texts();
    const DWORD pid = window_pid(terminal);
    HWND panel = FindPositionDlg(terminal, title, pid);
    if (!panel)
        return -1;
    HWND export_button = find_child(panel, Match_ClassTitle, t.button, t.export_btn, pid);
    if (!export_button)
        return -2;

    HWND dialog = nullptr, ok = nullptr;
    for (int pass = 0; pass < 20 && !ok; ++pass) {
        if (pass < 5) {
            PostMessageA(export_button, WM_LBUTTONDOWN, 0, 0);
            Sleep(2);
            PostMessageA(export_button, WM_LBUTTONUP, 0, 0);
        }
        const DWORD start = GetTickCount();
        for (int look = 0; look < 100; ++look) {
            // the terminal's own export dialog, with its OK button
            dialog = find_top(t.dialog.constData(), t.output.constData(), pid);
            ok = dialog ? find_child(dialog, Match_ClassTitle, t.button, t.export_ok, pid) : nullptr;
            if (ok || GetTickCount() - start > 100)
                break;
            Sleep(1);
        }
    }
    if (!dialog)
        return -3;
    ok = find_child(dialog, Match_ClassTitle, t.button, t.export_ok, pid);
    if (!ok)
        return -4;

    WndFindContext path_ctx;
    find_child(dialog, Match_ClassReadText, t.edit, QByteArray(), pid, &path_ctx);
    const QByteArray path(path_ctx.caption);
    // The file name follows the last folder separator (a backslash on the terminal's side).
    const int sep = std::max(path.lastIndexOf('\\'), path.lastIndexOf('/'));
    const QByteArray name = sep >= 0 ? path.mid(sep + 1, 8) : QByteArray();

    HWND editor = nullptr;
    for (int pass = 0; pass < 20 && !editor; ++pass) {
        if (pass < 5)
            mouse_click(ok);
        for (int look = 0; sep >= 0 && look < 2000 && !editor; ++look) {
            editor = find_top(t.notepad.constData(), name.constData());
            if (!editor)
                BusyWaitMicros(1);
        }
    }
    if (editor)
        close_dialog(editor);

    const QByteArray fs_path = QFile::encodeName(from_gbk(path));
    struct stat opened;
    FILE *file = open_regular(fs_path, &opened);
    if (!file) {
        diag("brokerhand::TDX_PositionsByExport error! no regular file at the exported path\n");
        return -1;
    }
    ParseExportFile(record, file);

    // Delete only the file that was read: the same regular file still at that path.
    struct stat now;
    const bool same = ::lstat(fs_path.constData(), &now) == 0 && S_ISREG(now.st_mode) && now.st_dev == opened.st_dev
                      && now.st_ino == opened.st_ino;
    const bool deleted = same && ::unlink(fs_path.constData()) == 0;
    diag("brokerhand::TDX_PositionsByExport %s the exported file\n", deleted ? "deleted" : "could not delete");
    return 0;
}

int ParseExportFile(TableRecord *record, FILE *file)
{
    const TerminalTexts &t = texts();
    char line[1024];
    int header_line = -1;
    for (int n = 0; n < kMaxLines && std::fgets(line, sizeof line, file); ++n) {
        // Read as text: a CR before the line end is part of the line end.
        const size_t len = std::strlen(line);
        if (len >= 2 && std::strcmp(line + len - 2, "\r\n") == 0)
            std::strcpy(line + len - 2, "\n");
        if (n == 0) {
            set_fixed_bytes(record->summary, sizeof record->summary, QByteArray(line));
            if (const char *avail = std::strstr(line, t.available.constData()))
                record->funds = std::strtod(avail + t.available.size(), nullptr);
        } else if (header_line >= 0) {
            split_cells(line, record->rows[n - header_line - 1], false);
        } else if (std::strstr(line, t.stock_code.constData())) {
            header_line = n;
            split_cells(line, record->header, true);
        }
    }
    std::fclose(file);
    return 0;
}
