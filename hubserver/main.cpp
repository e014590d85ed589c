// hubserver: the stand-in for the firm's servers on 127.0.0.1.
//
//   hubserver --port N [--config FILE.ini] [--set section/key=value]... [--data DIR] [--seed N]
//             [--log FILE] [--delay MS] [--short] [--refuse] [--bench] [--quit-on-eof]
//
// The first line on stdout is "hubserver listening on 127.0.0.1:<port>". Afterwards stdin takes
// one command per line and each applied command is answered by a line "ok <command>":
//   drop | delay MS | advance MS | short on|off | garble on|off | oversize on|off | refuse on|off |
//   elsewhere | price CODE VALUE|up|down|off | answer CODE OTHER|off |
//   log (answered "log <code> <code> ..." with the codes of the last [server] logged_requests
//   requests, 4096 by default) | quit
#include "hub_clock.h"
#include "hub_handler.h"
#include "hub_server.h"
#include "quotes.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <cstdio>
#include <iostream>
#include <mutex>
#include <string>
#include <unistd.h>

namespace {

// The lock keeps text and newline of one line together when several threads print. The flush
// matters because stdout is fully buffered on a pipe, and a reader waiting for the answer would
// otherwise not see it yet.
void print_line(const std::string &line)
{
    static std::mutex out;
    std::lock_guard<std::mutex> lk(out);
    std::fwrite(line.data(), 1, line.size(), stdout);
    std::fputc('\n', stdout);
    std::fflush(stdout);
}

// On any other word *on keeps its value and the caller takes the command as not understood.
bool parse_switch(const QString &word, bool *on)
{
    if (word == QLatin1String("on"))
        *on = true;
    else if (word == QLatin1String("off"))
        *on = false;
    else
        return false;
    return true;
}

// Applies one command; false when it is not understood.
bool apply_command(const QString &line)
{
    // Runs of spaces count as one separator. Each branch below also checks the number of words, so
    // a known command with a missing or extra word is not applied.
    const QStringList words = line.split(' ', Qt::SkipEmptyParts);
    if (words.isEmpty())
        return false;
    const QString &cmd = words[0];
    bool on = false;
    if (cmd == QLatin1String("drop") && words.size() == 1) {
        hub_drop_all();
    } else if (cmd == QLatin1String("settle") && words.size() == 1) {
        // A false result is reported to the sender as an error line, like a command that is not
        // understood.
        if (!hub_settle(20000))
            return false;
    } else if (cmd == QLatin1String("elsewhere") && words.size() == 1) {
        hub_send_elsewhere_all();
    } else if (cmd == QLatin1String("price") && words.size() == 3) {
        if (!hub_pin_quote(words[1].toLatin1(), words[2].toLatin1()))
            return false;
    } else if (cmd == QLatin1String("answer") && words.size() == 3) {
        if (!hub_answer_as(words[1].toLatin1(), words[2].toLatin1()))
            return false;
    } else if (cmd == QLatin1String("advance") && words.size() == 2) {
        bool ok = false;
        // toInt gives 0 for text that is not a number, so without the ok flag "advance x" would
        // pass as an advance of 0.
        const int ms = words[1].toInt(&ok);
        if (!ok || ms < 0)
            return false;
        hub_advance_clock_ms(ms);
    } else if (cmd == QLatin1String("delay") && words.size() == 2) {
        bool ok = false;
        int ms = words[1].toInt(&ok);
        if (!ok || ms < 0)
            return false;
        hub_set_delay_ms(ms);
    } else if (words.size() == 2 && parse_switch(words[1], &on)) {
        // Only two-word lines ending in on or off get here. "delay on" does not: the delay branch
        // above catches it first and fails on the number.
        if (cmd == QLatin1String("short"))
            hub_set_short(on);
        else if (cmd == QLatin1String("garble"))
            hub_set_garble(on);
        else if (cmd == QLatin1String("oversize"))
            hub_set_oversize(on);
        else if (cmd == QLatin1String("refuse"))
            hub_set_refuse(on);
        else
            return false;
    } else {
        return false;
    }
    return true;
}

}  // namespace

// Settings, log file and switches are all in place before hub_start, so the first connection
// already meets them. Exit status 2 means bad options, settings or log file, 1 means the port
// could not be opened. After that this thread only reads commands; it never calls app.exec(), so
// nothing here may count on an event loop of the main thread.
int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    QCommandLineParser parser;
    parser.setApplicationDescription("Stand-in for the firm's servers on 127.0.0.1");
    parser.addHelpOption();
    QCommandLineOption port_opt("port", "Port to listen on (0 = any free port).", "N");
    QCommandLineOption config_opt("config", "Settings INI file.", "FILE");
    QCommandLineOption set_opt("set", "Setting override section/key=value.", "KV");
    QCommandLineOption data_opt("data", "Data folder.", "DIR");
    QCommandLineOption seed_opt("seed", "Seed of the synthetic data.", "N");
    QCommandLineOption log_opt("log", "Append one line per request (code length).", "FILE");
    QCommandLineOption delay_opt("delay", "Delay every answer by MS milliseconds.", "MS");
    QCommandLineOption short_opt("short", "Answer records short.");
    QCommandLineOption refuse_opt("refuse", "Refuse new connections.");
    QCommandLineOption bench_opt("bench", "Enable the bench fill code.");
    QCommandLineOption eof_opt("quit-on-eof", "Quit when stdin ends.");
    parser.addOptions({port_opt, config_opt, set_opt, data_opt, seed_opt, log_opt, delay_opt,
                       short_opt, refuse_opt, bench_opt, eof_opt});
    // process() ends the program itself on --help or an unknown option.
    parser.process(app);

    bool ok = false;
    int port = parser.value(port_opt).toInt(&ok);
    // Port 0 is valid and asks for any free port; a missing or non-numeric value is caught by the
    // flags.
    if (!parser.isSet(port_opt) || !ok || port < 0 || port > 65535) {
        std::fprintf(stderr, "hubserver: --port N is required (0..65535)\n");
        return 2;
    }
    HubConfig config;
    config.config_file = parser.value(config_opt);
    config.sets = parser.values(set_opt);
    config.data_dir = parser.value(data_opt);
    // Without --seed the value is empty and converts to 0, so the default data is that of seed 0.
    // The delay below gets its default of 0 the same way.
    config.seed = parser.value(seed_opt).toUInt();
    config.bench = parser.isSet(bench_opt);
    QString error;
    if (!hub_load_config(config, &error)) {
        std::fprintf(stderr, "hubserver: %s\n", qPrintable(error));
        return 2;
    }
    if (parser.isSet(log_opt) && !hub_open_log_file(parser.value(log_opt))) {
        std::fprintf(stderr, "hubserver: cannot open log file\n");
        return 2;
    }
    hub_set_delay_ms(parser.value(delay_opt).toInt());
    hub_set_short(parser.isSet(short_opt));
    hub_set_refuse(parser.isSet(refuse_opt));

    int bound = hub_start(port, &error);
    if (bound < 0) {
        std::fprintf(stderr, "hubserver: cannot listen: %s\n", qPrintable(error));
        return 1;
    }
    // Printed only once the server listens, and with the bound port rather than the requested one,
    // so whoever passed --port 0 learns the real number from this line.
    print_line("hubserver listening on 127.0.0.1:" + std::to_string(bound));

    std::string raw;
    // Commands run one after another on this thread, and each line that is not blank gets one
    // answer line, in the order of the input.
    while (std::getline(std::cin, raw)) {
        const QString line = QString::fromStdString(raw).trimmed();
        if (line.isEmpty())
            continue;
        if (line == QLatin1String("quit")) {
            print_line("ok quit");
            // _exit skips static destructors and the flushing of stdio buffers; the answer is out
            // already because print_line flushes.
            _exit(0);
        }
        if (line == QLatin1String("log")) {
            std::string answer = "log";
            for (int32_t code : hub_request_log())
                answer += " " + std::to_string(code);
            print_line(answer);
        } else if (apply_command(line)) {
            print_line("ok " + line.toStdString());
        } else {
            // Covers commands that were understood but failed as well as unknown ones; the line is
            // echoed so the sender can match it.
            print_line("error " + line.toStdString());
        }
    }
    // Reached only when stdin has ended, since quit leaves from inside the loop.
    if (parser.isSet(eof_opt))
        _exit(0);
    // Run on without a command stream (started in the background).
    for (;;)
        pause();
}
