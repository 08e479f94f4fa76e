/*
 * Keeps the main window's keys and their German help texts in one static table and looks them up.
 * bindShortcut takes an action's objectName, finds its keys through shortcutKeys and hands them to
 * the action, so the name has to be set before the call. shortcutText turns a list of keys into
 * text for display. TStartValueKeys walks the same table to find the plain keys that go to the
 * window instead of into an edit, so a changed key takes effect there too.
 */
#include "app/window/shortcutlist.h"

#include <QAction>
#include <QStringList>

// The table is built on the first call and lives until the program ends. Callers may therefore
// keep the reference, and the action names, being string literals, stay valid as well.
const std::vector<ShortcutEntry> &shortcutList()
{
    using Keys = QList<QKeySequence>;
    // Several keys in one entry are alternatives, not a sequence to be typed. Entries with a null
    // action serve the help alone, which is why Return and Escape can stand in two of them without
    // competing for an action. An action's name belongs in one entry only, because the search
    // stops at the first match. A standard key such as QKeySequence::Undo stands for the first
    // binding the platform gives it.
    static const std::vector<ShortcutEntry> list = {
        {"Help", Keys{Qt::Key_F1}, QStringLiteral("Diese Hilfe öffnen (in jedem Fenster des Programms)")},
        {"ShowPopupMenu", Keys{Qt::SHIFT | Qt::Key_F10, Qt::Key_Menu},
         QStringLiteral("Das Menü öffnen, wo auch immer der Eingabefokus steht")},
        {nullptr, Keys{Qt::Key_Return, Qt::Key_Enter}, QStringLiteral("„Feld generieren“, oder die Schaltfläche mit dem Fokus drücken")},
        {nullptr, Keys{Qt::Key_Escape}, QStringLiteral("„Stop“: einen Lauf anhalten")},
        {"SingleStep", Keys{Qt::Key_N}, QStringLiteral("Einzelschritt: eine Generation rechnen")},
        {"Faster", Keys{Qt::Key_Plus}, QStringLiteral("Tempo: schneller (auch während eines Laufs)")},
        {"Slower", Keys{Qt::Key_Minus}, QStringLiteral("Tempo: langsamer (auch während eines Laufs)")},
        // The last item of "Tempo".
        {"Tempo8", Keys{Qt::Key_M}, QStringLiteral("Tempo: so schnell wie möglich (auch während eines Laufs)")},
        {"Undo", Keys{QKeySequence::Undo}, QStringLiteral("Rückgängig: einen Schritt im Verlauf zurück")},
        {"Redo", Keys{Qt::CTRL | Qt::Key_Y, Qt::CTRL | Qt::SHIFT | Qt::Key_Z},
         QStringLiteral("Wiederholen: einen Schritt im Verlauf vor")},
        {"BackToStart", Keys{Qt::CTRL | Qt::Key_R},
         QStringLiteral("Zum Anfang: das Feld, wie es vor der ersten Generation des letzten Laufs stand")},
        {"Cut", Keys{QKeySequence::Cut},
         QStringLiteral("Ausschneiden: die Auswahl (ohne sie das ganze Feld) als RLE in die Zwischenablage "
                        "und leeren")},
        {"Copy", Keys{QKeySequence::Copy},
         QStringLiteral("Kopieren: die Auswahl (ohne sie das ganze Feld) als RLE in die Zwischenablage")},
        {"Paste", Keys{QKeySequence::Paste},
         QStringLiteral("Einfügen: das Muster aus der Zwischenablage (RLE, Plaintext, Life 1.05/1.06) als Objekt "
                        "an den Mauszeiger oder den Zellcursor hängen")},
        {"DeleteSelection", Keys{QKeySequence::Delete}, QStringLiteral("Löschen: die Auswahl leeren")},
        {"SelectAll", Keys{QKeySequence::SelectAll}, QStringLiteral("Alles auswählen: das ganze Feld")},
        {"OpenPattern", Keys{QKeySequence::Open}, QStringLiteral("Muster öffnen…")},
        {"PatternLibrary", Keys{Qt::CTRL | Qt::Key_B},
         QStringLiteral("Musterbibliothek…: fertige Muster suchen, ansehen und ins Feld setzen")},
        {"SavePattern", Keys{Qt::CTRL | Qt::SHIFT | Qt::Key_S}, QStringLiteral("Muster speichern unter…")},
        {"TurnObject", Keys{Qt::Key_R}, QStringLiteral("Das gewählte Objekt eine Vierteldrehung nach rechts drehen")},
        {"MirrorObject", Keys{Qt::Key_F}, QStringLiteral("Das gewählte Objekt spiegeln")},
        {"SelectMode", Keys{Qt::Key_S},
         QStringLiteral("Auf dem Feld: „Auswählen“ ein und aus; dann markiert Ziehen mit der linken Maustaste "
                        "ein Rechteck")},
        {"CountObjects", Keys{Qt::CTRL | Qt::SHIFT | Qt::Key_O},
         QStringLiteral("Objekte zählen: die Objekte des Feldes nennen und zeigen")},
        {"RunSeries", Keys{Qt::CTRL | Qt::SHIFT | Qt::Key_R},
         QStringLiteral("Versuchsreihe…: viele Zufallsfelder auf allen Kernen rechnen")},
        {"OpenLargeView", Keys{Qt::Key_F11},
         QStringLiteral("Großansicht öffnen; dort schaltet F11 den Vollbildmodus, Esc schließt sie")},
        {"ProjectorColours", Keys{Qt::Key_P},
         QStringLiteral("Großansicht in Projektorfarben: schwarze Lebewesen auf Weiß, ein und aus "
                        "(die Farben des Hauptfensters bleiben)")},
        // The keys the field takes itself while it has the focus.
        {nullptr, Keys{Qt::Key_Left, Qt::Key_Right, Qt::Key_Up, Qt::Key_Down},
         QStringLiteral("Auf dem Feld: den Zellcursor um ein Kästchen bewegen (mit Umschalt um zehn)")},
        {nullptr, Keys{Qt::SHIFT | Qt::Key_Left, Qt::SHIFT | Qt::Key_Right, Qt::SHIFT | Qt::Key_Up, Qt::SHIFT | Qt::Key_Down},
         QStringLiteral("Auf dem Feld bei „Auswählen“: die Auswahl vom Zellcursor aus um ein Kästchen erweitern")},
        {nullptr, Keys{Qt::Key_Home, Qt::Key_End},
         QStringLiteral("Auf dem Feld: den Zellcursor an den Anfang oder das Ende der Reihe setzen")},
        {nullptr, Keys{Qt::Key_Space},
         QStringLiteral("Auf dem Feld: das Kästchen unter dem Zellcursor drücken wie mit der linken Maustaste; "
                        "in der Großansicht: einen Lauf starten oder anhalten")},
        {nullptr, Keys{Qt::Key_Return},
         QStringLiteral("Auf dem Feld: das gewählte Objekt am Zellcursor setzen")},
        {nullptr, Keys{Qt::Key_Escape},
         QStringLiteral("Auf dem Feld: die Objektwahl beenden, sonst die Auswahl aufheben (während eines Laufs: "
                        "anhalten)")},
    };
    return list;
}

QList<QKeySequence> shortcutKeys(const QString &action)
{
    for (const ShortcutEntry &entry : shortcutList()) {
        // The test for null has to come first. QLatin1String makes an empty string of a null
        // pointer, which would equal the name of an action without an objectName; such an action
        // would then get Return and Enter, the keys of the first entry without an action.
        if (entry.action && action == QLatin1String(entry.action))
            return entry.keys;
    }
    return {};
}

void bindShortcut(QAction *action)
{
    // setShortcuts replaces the keys the action had. A name the table lacks gives an empty list
    // and so leaves the action without a shortcut.
    action->setShortcuts(shortcutKeys(action->objectName()));
}

QString shortcutText(const QList<QKeySequence> &keys)
{
    QStringList texts;
    for (const QKeySequence &key : keys)
        texts << key.toString(QKeySequence::NativeText);
    // The separator stands only between keys: one key gives its name alone, and an empty list
    // gives an empty text.
    return texts.join(QStringLiteral(", "));
}
