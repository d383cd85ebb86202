; Spanish numbers that the text alone does not tell how to read: Roman
; numerals after the words that take them and after names, feminine ordinal
; indicators and the short ordinals before a noun. Unit symbols after a
; number ("250 g", "1 km") are read by the language module, in the number's
; gender and number. A voice descriptor names this file with "Lexicon[1]".
; Every entry is a regular expression ("\r"), applied to each paragraph
; before it is cut into words; an entry beginning with "\x" keeps the case
; of its letters, the others match either case. Where two entries match at
; the same place, the longer match wins, and between equal ones the earlier
; entry. The tags put in say how the number that follows them is read:
; "\{Nm" as a masculine ordinal, "\{Nf" as a feminine one, "\{Nr" as a
; cardinal; the engine turns a Roman numeral after them into its value.
;
; Spanish reads a Roman numeral as an ordinal up to ten and as a cardinal
; above: "el siglo V" (quinto), "el siglo XXI" (veintiuno), "Felipe VI"
; (sexto), "Alfonso XIII" (trece). Numerals are capitals only, so that "vi"
; and "di" stay words.
;
; Written in UTF-8 here; the voice writers store it in the engine's 8-bit
; text.

; Words that take a Roman numeral, masculine and feminine.
"\r\<(siglo|capítulo|cap\.|tomo|volumen|vol\.|acto|libro|canto|título|anexo|fascículo|congreso) ([I]|[I][I]|[I][I][I]|[I][V]|[V]|[V][I]|[V][I][I]|[V][I][I][I]|[I][X]|[X])\>" = "\1 \{Nm \2"
"\r\<(parte|escena|jornada|lección|sección) ([I]|[I][I]|[I][I][I]|[I][V]|[V]|[V][I]|[V][I][I]|[V][I][I][I]|[I][X]|[X])\>" = "\1 \{Nf \2"
"\r\<(siglo|capítulo|cap\.|tomo|volumen|vol\.|acto|libro|canto|título|anexo|fascículo|congreso|parte|escena|jornada|lección|sección) ([XLC][IVXLC]+)\>" = "\1 \{Nr \2"
; Words after which a Roman numeral is always a cardinal: "tipo II" (dos).
"\r\<(tipo|grupo|clase|fase|nivel|categoría|serie|etapa|grado|estadio) ([IVX]+)\>" = "\1 \{Nr \2"

; Words that begin a sentence or name a letter are no names: "La I griega",
; "Una V", "Generación X". These entries leave the text as it is and, written
; first, win over the names below.
"\r\x\<(Al|De|Del|El|En|La|Las|Le|Les|Lo|Los|Mi|Ni|No|Se|Si|Su|Tu|Un|Una|Uno|Yo|Ya|Con|Por|Para|Sin|Que|Letra|Vitamina|Nota|Modelo|Talla|Zona|Plan) ([IVXLC]+)\>" = "&"
"\r\x\<(Generación|Rayos|Factor|Proyecto|Operación|Equipo|Señor|Señora|Punto|Eje|Malcolm) ([IVXLC]+)\>" = "&"

; Regnal numbers after a capitalised name: "Isabel II" (segunda),
; "Juan Carlos I" (primero), "Luis XIV" (catorce).
"\r\x\<(Isabel|Juana|María|Catalina|Leonor|Victoria|Cristina|Urraca|Berenguela|Sancha|Blanca|Margarita|Beatriz|Sofía|Carlota|Ana) ([I]|[I][I]|[I][I][I]|[I][V]|[V]|[V][I]|[V][I][I]|[V][I][I][I]|[I][X]|[X])\>" = "\1 \{Nf \2"
"\r\x\<([A-ZÁÉÍÓÚÑ][a-záéíóúñü]+) ([I]|[I][I]|[I][I][I]|[I][V]|[V]|[V][I]|[V][I][I]|[V][I][I][I]|[I][X]|[X])\>" = "\1 \{Nm \2"
"\r\x\<([A-ZÁÉÍÓÚÑ][a-záéíóúñü]+) ([X][IVX]+)\>" = "\1 \{Nr \2"

; Feminine ordinals: "1ª", "1.ª", "21ª" (vigésima primera); "1ra", "2da"
; as written in America. An ordinal of two digits is read as two words,
; "vigésima primera", "vigésimo quinto", as it is written; not before a
; letter, so that "25ºC" stays a temperature.
"\r\<([1-9])([1-9])\.?ª\>" = "\{Nf \10 \{Nf \2"
"\r\<([1-9])([1-9])\.?[º°]\>" = "\{Nm \10 \{Nm \2"
"\r\<([0-9]+)\.?ª" = "\{Nf \1"
"\r\<([0-9]+)(ra|da|ta|ma|va|na)\>" = "\{Nf \1"
"\r\<([0-9]+)(ro|do|to|mo|vo|no)\>" = "\{Nm \1"

; The short masculine ordinals before a noun: "1º piso" (primer piso),
; "3.º curso" (tercer curso), "21º lugar" (vigésimo primer lugar), and
; "1er", "3er".
"\r\<1\.?[º°] (piso|lugar|puesto|premio|curso|grado|año|día|nivel|ciclo|semestre|trimestre|capítulo|tomo|volumen|acto|aniversario|congreso|festival|encuentro|concurso|campeonato|plano|paso|caso|libro|bloque|edificio|término|tiempo|intento|ejemplo|mundo|siglo|párrafo|artículo|apellido|plato|turno|ministro|secretario|equipo|cuarto|set|partido|gol)\>" = "primer \1"
"\r\<3\.?[º°] (piso|lugar|puesto|premio|curso|grado|año|día|nivel|ciclo|semestre|trimestre|capítulo|tomo|volumen|acto|aniversario|congreso|festival|encuentro|concurso|campeonato|plano|paso|caso|libro|bloque|edificio|término|tiempo|intento|ejemplo|mundo|siglo|párrafo|artículo|apellido|plato|turno|ministro|secretario|equipo|cuarto|set|partido|gol)\>" = "tercer \1"
"\r\<([1-9])1\.?[º°] (piso|lugar|puesto|premio|curso|grado|año|día|nivel|ciclo|semestre|trimestre|capítulo|tomo|volumen|acto|aniversario|congreso|festival|encuentro|concurso|campeonato|plano|paso|caso|libro|bloque|edificio|término|tiempo|intento|ejemplo|mundo|siglo|párrafo|artículo|apellido|plato|turno|ministro|secretario|equipo|cuarto|set|partido|gol)\>" = "\{Nm \10 primer \2"
"\r\<([1-9])3\.?[º°] (piso|lugar|puesto|premio|curso|grado|año|día|nivel|ciclo|semestre|trimestre|capítulo|tomo|volumen|acto|aniversario|congreso|festival|encuentro|concurso|campeonato|plano|paso|caso|libro|bloque|edificio|término|tiempo|intento|ejemplo|mundo|siglo|párrafo|artículo|apellido|plato|turno|ministro|secretario|equipo|cuarto|set|partido|gol)\>" = "\{Nm \10 tercer \2"
"\r\<1\.?er\>" = "primer"
"\r\<3\.?er\>" = "tercer"
