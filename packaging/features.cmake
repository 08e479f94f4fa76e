# What the program offers beyond the plain game, in English and German: the
# one list that the manual pages, the AppStream file and the Debian package's
# description are made from, so that they tell the same. One item a line of
# each list, in the same order, without semicolons (which would split it).
# A "|" inside an item breaks the line in the package's description, which
# wants lines under 80 characters.
set(CELLWRIGHT_FEATURES_EN
    "Any Life-like rule in B/S notation: HighLife, Seeds, Day & Night and|others by name, or one's own, and the field's edges joined as a torus."
    "Objects placed with the mouse: glider, lightweight spaceship, pulsar,|Gosper glider gun, R-pentomino, acorn and diehard, turned and mirrored."
    "Pattern files in RLE (also gzip-compressed), plaintext and Life 1.05|and 1.06, as LifeWiki and Golly offer them, opened from the menu, by|drag and drop or on the command line, and saved as RLE, plaintext, field|file or PNG picture. Opening a pattern switches the environment off."
    "Select, copy and paste: a rectangle of the field dragged out with the|mouse (Ctrl+A all of it) is copied as RLE with Golly's header, cut,|turned, mirrored, filled at random or saved, and RLE, plaintext and Life|text from web pages or other programs is pasted (Ctrl+V) or dropped and|placed like an object."
    "A pattern library of 73 classroom patterns (still lifes, oscillators,|spaceships, guns, methuselahs, reactions, other rules) with a search,|a running preview and what each pattern does, put into the field with|Return (Ctrl+B). The same RLE files are installed for other programs."
    "Undo and redo through the last 1,000 steps, generations included, and|“Zum Anfang” back to where the last run started."
    "The end state (died out, stable, periodic) recognised, a chart of the|population, and the population of every generation saved as CSV."
    "“Versuchsreihe…” (series of experiments): many random fields run to|their end state on all processor cores, a table and a chart of how each|fill ends, saved as CSV, any field taken back into the window. “Objekte|zählen” names the objects of a settled field and marks them one by one."
    "A large view for a projector (F11): the field as large as the screen|allows, with the generation and the population in large type."
    "Runs at 20 generations a second, slow enough to follow, and any tempo|from 1 to 50 a second up to as fast as possible (key M)."
    "A German help (F1), and every command in the popup menu (right mouse|button, Shift+F10 or the menu key)."
)
set(CELLWRIGHT_FEATURES_DE
    "Jede Life-artige Regel in B/S-Schreibweise: HighLife, Seeds, Day & Night und andere mit Namen oder eine eigene, und die Ränder des Feldes zu einem Torus verbunden."
    "Objekte, mit der Maus gesetzt: Gleiter, Segler, Pulsar, Gleiterkanone, R-Pentomino, Eichel und Diehard, gedreht und gespiegelt."
    "Musterdateien in RLE (auch gzip-gepackt), Plaintext und Life 1.05 und 1.06, wie LifeWiki und Golly sie anbieten, geöffnet über das Menü, durch Ziehen und Ablegen oder auf der Befehlszeile, und gespeichert als RLE, Plaintext, Kontinent-Datei oder PNG-Bild. Das Öffnen eines Musters schaltet die Umwelt aus."
    "Auswählen, kopieren und einfügen: ein Rechteck des Feldes, mit der Maus aufgezogen (Strg+A das ganze), wird als RLE mit Gollys Kopfzeile kopiert, ausgeschnitten, gedreht, gespiegelt, zufällig gefüllt oder gespeichert, und RLE-, Plaintext- und Life-Text von Webseiten oder aus anderen Programmen wird eingefügt (Strg+V) oder abgelegt und wie ein Objekt gesetzt."
    "Eine Musterbibliothek mit 73 Mustern für den Unterricht (Stillleben, Oszillatoren, Raumschiffe, Kanonen, Methusalems, Reaktionen, andere Regeln) mit Suche, laufender Vorschau und dem, was jedes Muster tut, mit der Eingabetaste ins Feld gesetzt (Strg+B). Dieselben RLE-Dateien werden für andere Programme installiert."
    "Rückgängig und Wiederholen über die letzten 1.000 Schritte, Generationen eingeschlossen, und „Zum Anfang“ zurück zum Beginn des letzten Laufs."
    "Der Endzustand (ausgestorben, stabil, periodisch) wird erkannt, ein Diagramm zeigt die Bevölkerung, und die Bevölkerung jeder Generation lässt sich als CSV speichern."
    "„Versuchsreihe…“: viele Zufallsfelder laufen auf allen Prozessorkernen bis zu ihrem Endzustand, Tabelle und Diagramm zeigen, wie jede Füllung endet, als CSV zu speichern, und jedes Feld lässt sich ins Fenster holen. „Objekte zählen“ nennt die Objekte eines zur Ruhe gekommenen Feldes und markiert sie nacheinander."
    "Eine Großansicht für den Beamer (F11): das Feld so groß, wie der Bildschirm es erlaubt, mit Generation und Bevölkerung in großer Schrift."
    "Läufe mit 20 Generationen je Sekunde, langsam genug zum Zusehen, und jedes Tempo von 1 bis 50 je Sekunde bis so schnell wie möglich (Taste M)."
    "Eine deutsche Hilfe (F1) und alle Befehle im Menü (rechte Maustaste, Umschalt+F10 oder Menütaste)."
)

# The list as manual-page paragraphs with bullets.
function(cellwright_features_troff variable)
    set(text)
    foreach(item IN LISTS ARGN)
        string(REPLACE "|" "\n" item "${item}")
        string(APPEND text ".IP \\(bu 2\n${item}\n")
    endforeach()
    set(${variable} "${text}" PARENT_SCOPE)
endfunction()

# The list as AppStream list items, in the language `lang` (empty: English).
function(cellwright_features_appstream variable lang)
    set(text)
    set(attribute)
    if(lang)
        set(attribute " xml:lang=\"${lang}\"")
    endif()
    foreach(item IN LISTS ARGN)
        string(REPLACE "|" " " item "${item}")
        string(REPLACE "&" "&amp;" item "${item}")
        string(REPLACE "\"" "&quot;" item "${item}")
        string(APPEND text "        <li${attribute}>${item}</li>\n")
    endforeach()
    set(${variable} "${text}" PARENT_SCOPE)
endfunction()

# The list as lines of the package's description.
function(cellwright_features_debian variable)
    set(text)
    foreach(item IN LISTS ARGN)
        string(REPLACE "|" "\n   " item "${item}")
        string(APPEND text " * ${item}\n")
    endforeach()
    string(REGEX REPLACE "\n$" "" text "${text}")
    set(${variable} "${text}" PARENT_SCOPE)
endfunction()
