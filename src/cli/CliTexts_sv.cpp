/*
 * The Swedish edition's lumora-send words, with the same fields as the Finnish table in the same
 * order. A program links one of the two, since both define cliTexts(). Callers fill the %1 and %2
 * markers through QString::arg, so the markers have to stay in place when a text is reworded.
 */
#include "cli/CliTexts.h"

// The table is a function-local static: it is built on first use, thread-safe, and stays alive for
// the whole run, so the returned reference never dangles.
const CliTexts& cliTexts()
{
    // The help text is the only string printed without an added newline, so it ends in its own.
    // Its exit statuses 0, 1 and 2 are those of CliExit. Designated initializers have to keep the
    // declaration order of CliTexts, and an omitted field stays an empty QString.
    static const CliTexts texts{
        .help = QStringLiteral(
            "Användning: lumora-send [flaggor] (--to NUMMER... | --group GRUPP... | --marked)\n"
            "Skickar ett textmeddelande utan fönster med Lumoras profil, mottagarkatalog och\n"
            "logg. För varje mottagare skrivs en resultatrad ut, och samma rad läggs med\n"
            "tidsstämpel till i loggen loki.txt.\n"
            "\n"
            "  --to NUMMER...         mottagarnas nummer\n"
            "  --group GRUPP...       medlemmarna i katalogens grupper\n"
            "  --marked               mottagarna som är markerade i katalogen\n"
            "  --message TEXT         meddelandet (annars --message-file eller standard in)\n"
            "  --message-file FIL     meddelandet från en fil (- är standard in)\n"
            "  --profile FIL          profilen, t.ex. gsm.ini (standard: den som valts i fönstret)\n"
            "  --sender NUMMER        avsändarens nummer (standard: det som sparats i fönstret)\n"
            "  --password-file FIL    TCP/IP-lösenordet från filens första rad\n"
            "  --pin-file FIL         SIM-kortets PIN-kod från filens första rad\n"
            "  --dry-run              visar vad som skulle skickas utan att öppna port eller förbindelse\n"
            "  --lang fi|sv           språk (standard: enligt språkinställningen)\n"
            "  -h, --help             visar denna hjälp\n"
            "  --version              visar versionen\n"
            "\n"
            "Slutstatus: 0 när varje meddelande togs emot; 1 när något inte kom fram;\n"
            "2 när inget skickades.\n"),
        .version = QStringLiteral("lumora-send (Lumora) %1"),
        .tryHelp = QStringLiteral("Se lumora-send --help."),
        .unknownArgument = QStringLiteral("okänd flagga %1"),
        .missingValue = QStringLiteral("flaggan %1 saknar värde"),
        .badLanguage = QStringLiteral("språket %1 duger inte (fi eller sv)"),
        .oneSelection = QStringLiteral("ange mottagarna med en av: --to, --group eller --marked"),
        .oneMessage = QStringLiteral("ange meddelandet antingen med --message eller med --message-file"),
        .badNumber = QStringLiteral("numret \"%1\" duger inte (1-20 tecken, siffror)"),
        .noSuchGroup = QStringLiteral("katalogen har ingen grupp \"%1\""),
        .messageUnreadable = QStringLiteral("meddelandet kan inte läsas (%1): %2"),
        .noDataFolder = QStringLiteral("Lumoras datamapp %1 saknas eller duger inte; starta Lumora en gång."),
        .profileMissing = QStringLiteral("profilen %1 finns inte"),
        .directoryUnreadable = QStringLiteral("mottagarkatalogen kan inte läsas: %1"),
        .passwordPrompt = QStringLiteral("Lösenord: "),
        .passwordNeeded =
            QStringLiteral("Profilen behöver ett lösenord: ange --password-file när standard in inte är en terminal."),
        .passwordUnreadable = QStringLiteral("lösenordsfilen %1 kan inte läsas: %2"),
        .pinPrompt = QStringLiteral("SIM-kortets PIN-kod: "),
        .pinNeeded = QStringLiteral("SIM-kortet begär PIN-koden: ange --pin-file när standard in inte är en terminal."),
        .pinUnreadable = QStringLiteral("PIN-filen %1 kan inte läsas: %2"),
        .portInUse = QStringLiteral("Porten %1 används av ett annat program (skickar Lumora-fönstret?)."),
        .dryRunUnusable = QStringLiteral("numret kan inte ta emot meddelanden; skulle inte skickas"),
        .dryRunNoCentre = QStringLiteral("inget servicecentralnummer har valts; skulle inte skickas"),
    };
    // Every call returns this one unchanging object.
    return texts;
}
