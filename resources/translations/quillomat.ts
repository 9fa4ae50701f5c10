<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1">
<context>
    <name>AacChapterCache</name>
    <message>
        <location filename="../../src/audio/AacChapterCache.cpp" line="+117"/>
        <source>The folder %1 cannot be written.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location line="+43"/>
        <source>The audio of %1 could not be encoded%2</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location line="+10"/>
        <source>File Write Error: Could not access %1</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>AboutDialog</name>
    <message>
        <location filename="../../src/gui/dialogs/AboutDialog.cpp" line="+29"/>
        <source>OK</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location line="+35"/>
        <source>Version </source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Made by Velmoro for readers and listeners</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Speech by eSpeak NG, MP3 encoding by LAME</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>Application</name>
    <message>
        <location filename="../../src/gui/shell/Application.cpp" line="+59"/>
        <source>There is already an instance of the applciation running.
Please use the task bar and switch to it</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>AtomicSave</name>
    <message>
        <location filename="../../src/base/AtomicSave.cpp" line="+58"/>
        <source>No file name</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location line="+2"/>
        <location line="+50"/>
        <source>Could not create the folder</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location line="-38"/>
        <source>Write error</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location line="+14"/>
        <source>Could not keep the old content as %1: %2</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location line="+19"/>
        <source>%1 already exists</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>AudioFileJob</name>
    <message>
        <location filename="../../src/render/AudioFileJob.cpp" line="+81"/>
        <source>File Write Error:
Could not access %1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location line="+19"/>
        <source>Aborted the process</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location line="+9"/>
        <source>Pronunciation Rules</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location line="+37"/>
        <source>Speaking error<byte value="xd"/>
</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location line="+27"/>
        <location line="+24"/>
        <location line="+6"/>
        <location line="+11"/>
        <source>Audio file could not be Created</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location line="-40"/>
        <location line="+24"/>
        <location line="+6"/>
        <location line="+11"/>
        <source>Errors Occured</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location line="-27"/>
        <source>Mp3 encoder lame is not found in path. Please download and install. 
For additional instructions, please visit </source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>AudiobookExporter</name>
    <message>
        <location filename="../../src/export/AudiobookExporter.cpp" line="+159"/>
        <source>The audiobook encoder %1 is not found in path. Please install it (Debian package &quot;ffmpeg&quot;).</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location line="+47"/>
        <source>The audio file %1 cannot be read%2</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location line="+183"/>
        <source>The book has no chapters.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location line="+3"/>
        <source>The cover picture %1 does not exist.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location line="+6"/>
        <source>The audio file %1 of chapter &quot;%2&quot; does not exist.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location line="+67"/>
        <source>The encoded audio %1 cannot be read.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location line="+82"/>
        <location filename="../../src/export/AudiobookJoin.cpp" line="+59"/>
        <source>A temporary file could not be written.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location filename="../../src/export/AudiobookJoin.cpp" line="+23"/>
        <source>The folder %1 cannot be written.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location line="+44"/>
        <source>The audiobook could not be created%1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location line="+5"/>
        <source>File Write Error: Could not access %1</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>BookFormats</name>
    <message>
        <location filename="../../src/bookimport/BookFormats.cpp" line="+67"/>
        <source>The book file cannot be read: %1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location line="+11"/>
        <source>The file is an encrypted Office document or an old binary Word file (.doc); save it as DOCX or ODT without a password and import that.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location line="+3"/>
        <source>The file is not a ZIP archive, so it cannot be an EPUB book.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location line="+3"/>
        <source>The file is not a ZIP archive, so it is not the %1 document its name says.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location line="+2"/>
        <source>The file is not a MOBI or AZW3 book: it has no Mobipocket header.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location line="+2"/>
        <source>The file is not a FictionBook (FB2): it has no FictionBook element.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location line="+2"/>
        <source>The file is not a ZIP archive, so it cannot be a zipped FictionBook.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location line="+2"/>
        <source>The file is not a book that can be imported: EPUB, MOBI, AZW3, PDF, DOCX, ODT, FB2, Markdown and HTML books can.</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>BookImportCommand</name>
    <message>
        <location filename="../../src/cli/commands/BookImportCommand.cpp" line="+68"/>
        <source>--level takes a navigation depth from 1 to %1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location line="+4"/>
        <source>%1 needs a file</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location line="+4"/>
        <source>import-book does not take %1 (or it needs a value)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location line="+6"/>
        <source>import-book takes one book file</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location line="+4"/>
        <source>import-book needs a book file
%1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location line="+22"/>
        <source>Every part of the book is front or back matter; use --all to import it anyway.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location line="+20"/>
        <source>left out: %1 (%2 words)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location line="+17"/>
        <source>Book import:
  import-book FILE [--all] [--captions] [--notes] [--title T] [--level N]
                                         add a book as a new book, one chapter per section:
                                         EPUB, MOBI or AZW3, PDF, DOCX, ODT, FB2 (also
                                         .fb2.zip), Markdown, or a single-page HTML book;
                                         prints the book&apos;s index and its chapter titles, and
                                         a &quot;left out:&quot; line for each section left out. Left
                                         out by default: title pages, contents, lists of
                                         illustrations, copyright pages and the like, and the
                                         header (&quot;library header&quot;) and licence (&quot;licence&quot;)
                                         of free e-text library books;
                                         --all keeps them. Picture captions and credit lines
                                         are not read; --captions keeps them. Note references
                                         are never read; --notes reads each chapter&apos;s notes at
                                         its end, after &quot;Notes&quot;. --level N splits at the
                                         book&apos;s contents entries (headings of DOCX, ODT, FB2,
                                         Markdown and HTML books) down to depth N;
                                         --title sets the book&apos;s title. Takes --library and
                                         --conf as above.
</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>BookImporter</name>
    <message>
        <location filename="../../src/bookimport/BookImporter.cpp" line="+56"/>
        <location line="+24"/>
        <location line="+7"/>
        <location line="+12"/>
        <source>The book file cannot be read: %1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location line="-25"/>
        <source>The book file &quot;%1&quot; is empty.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location line="+18"/>
        <source>The file&apos;s name ends in .pdf, but it is not a PDF document.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location line="+17"/>
        <source>%1: %2</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>BookPage</name>
    <message>
        <location filename="../../src/gui/library/BookPage.cpp" line="+55"/>
        <source>ChapterName</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location line="+1"/>
        <source>TextSize</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location line="+1"/>
        <source>WaveSize</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location line="+1"/>
        <source>MP3Size</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Wav Created</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Wav Time Taken</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location line="+1"/>
        <source>MP3 Created</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location line="+1"/>
        <source>MP3 Time Taken</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location line="+25"/>
        <source>Audio Book</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location line="+8"/>
        <source>Book Properties</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location line="+2"/>
        <source>Book &amp;Name</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location line="+0"/>
        <source>Book Name</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Book &amp;Author</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location line="+0"/>
        <source>Book Author</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Chapter Name &amp;Prefix</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location line="+0"/>
        <source>Chapter Name Prefix</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location line="+1"/>
        <source>F&amp;older where text and Audio Files will be stored.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Folder where text and Audio Files will be stored.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location line="+1"/>
        <source>&amp;Browse...</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location line="+4"/>
        <source>Batch Functions</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location line="+2"/>
        <source>I&amp;mport Book…</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Batch &amp;Import From Web</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Batch &amp;Create Audio</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Create C&amp;hanged Audio</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location line="+1"/>
        <source>E&amp;xport Audiobook…</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Export Read-Along Boo&amp;k…</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location line="+1"/>
        <source>&amp;Read All Chapters</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Delete All &amp;Text Files</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Delete All Au&amp;dio Files</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location line="+8"/>
        <source>Book &amp;Statistics</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location line="+3"/>
        <source>Book Statistics</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location line="+135"/>
        <source>Choose folder</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location line="+74"/>
        <source>The book has no chapters.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location line="-43"/>
        <location line="+26"/>
        <location line="+6"/>
        <source>Export Audiobook</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location line="-32"/>
        <source>Audiobooks (*.m4b)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location line="+25"/>
        <source>These chapters have no audio, so no audiobook was made:
%1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location line="+8"/>
        <source>The audiobook %1 has been created.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location line="+25"/>
        <location line="+18"/>
        <location line="+5"/>
        <source>Export Read-Along Book</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location line="-23"/>
        <source>EPUB books (*.epub)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location line="+24"/>
        <source>The read-along book %1 has been created.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location line="+58"/>
        <source>All chapters&apos; audio is up to date.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location line="+38"/>
        <source>All audio files releated to this book has been deleted.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location line="+8"/>
        <source>All text files releated to this book has been deleted.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location filename="../../src/bookimport/BookPage.cpp" line="+64"/>
        <source>The book holds no text to read aloud.</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>BookPreferencesDialog</name>
    <message>
        <location filename="../../src/gui/dialogs/BookPreferencesDialog.cpp" line="+30"/>
        <source>Preferences for current book</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location line="+2"/>
        <source>Voice Configuration for all chapters in this book</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location line="+2"/>
        <source>Cancel</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location line="+3"/>
        <source>OK</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>CatalogueAddress</name>
    <message>
        <location filename="../../src/voicecatalogue/CatalogueAddress.cpp" line="+56"/>
        <source>No voice catalogue is given.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location line="+11"/>
        <source>&quot;%1&quot; is no valid address of a voice catalogue.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location line="+5"/>
        <source>&quot;%1&quot; names no server.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location line="+10"/>
        <source>The voice catalogue must be an http://, https:// or file: address or a local file, not &quot;%1&quot;.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location line="+11"/>
        <source>The voice catalogue %1 does not exist.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location line="+19"/>
        <location line="+5"/>
        <source>the file name &quot;%1&quot; is not usable</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location line="+6"/>
        <location line="+8"/>
        <source>the file &quot;%1&quot; lies outside the catalogue&apos;s folder</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>CatalogueCommand</name>
    <message>
        <location filename="../../src/cli/commands/CatalogueCommand.cpp" line="+81"/>
        <source>installed</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location line="+0"/>
        <source>available</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location line="+24"/>
        <source>%1 is neither a file or folder nor a voice of the catalogue %2; &quot;quillomat-cli voices --available&quot; lists its voices.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location line="+19"/>
        <source>Checking and installing the voice…</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>CatalogueFetcher</name>
    <message>
        <location filename="../../src/voicecatalogue/CatalogueFetcher.cpp" line="+75"/>
        <source>The voice catalogue cannot be read: %1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location line="+19"/>
        <source>no answer, or more than %1 MB</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location line="+1"/>
        <source>the server answered %1 %2</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location line="+4"/>
        <source>The voice catalogue %1 cannot be fetched: %2.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location line="+31"/>
        <source>The voice catalogue %1 has not been fetched yet.</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>CatalogueModel</name>
    <message>
        <location filename="../../src/gui/voice/CatalogueModel.cpp" line="+89"/>
        <source>%1, %2 (%3)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location line="+21"/>
        <location line="+22"/>
        <source>Installed</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location line="-10"/>
        <source>Voice</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location line="+2"/>
        <source>Language</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location line="+2"/>
        <source>Quality</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location line="+2"/>
        <source>Speakers</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location line="+2"/>
        <source>Size</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>ChapterNotes</name>
    <message>
        <location filename="../../src/bookimport/ChapterNotes.cpp" line="+84"/>
        <source>Notes</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>ChapterPage</name>
    <message>
        <location filename="../../src/gui/library/ChapterPage.cpp" line="+50"/>
        <source>Text Files (*.txt);;Rtf Files (*.rtf)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location line="+11"/>
        <location line="+87"/>
        <source>Chapter</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location line="-77"/>
        <source>Please type your text here.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location line="+5"/>
        <location line="+1"/>
        <source>Chapter Title</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location line="+4"/>
        <source>Files</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Input Text File Name where imported text will be saved to</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Save Te&amp;xt As</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location line="+1"/>
        <source>URL To Import Data From</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Import From &amp;Web</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location line="+1"/>
        <source>&amp;Import TextFile</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Wav/Mp3</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location line="+3"/>
        <source>Wav/Mp3 File Name</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Save &amp;Audio As</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location line="+1"/>
        <source>&amp;Generate Audio</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location line="+1"/>
        <source>&amp;Play</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location line="+5"/>
        <source>Input Text File &amp;Name where imported text will be saved to</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location line="+3"/>
        <source>&amp;URL To Import Data From</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location line="+4"/>
        <source>Wav/Mp&amp;3</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Wav/Mp3 File Na&amp;me</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location line="+8"/>
        <source>Voice</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location line="+5"/>
        <source>&amp;Refresh</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Spea&amp;k</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Speak From &amp;Cursor</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location line="+1"/>
        <source>S&amp;top</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Use External e&amp;ditor</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location line="+9"/>
        <source>Chapter text</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location line="+286"/>
        <source>Please Enter a Title for the chapter</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location line="+38"/>
        <source>The text is spoken without pronunciation rules.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location line="+76"/>
        <source>Either the Audio file or the Input text file is empty. Please enter a valid file name for both</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location line="+6"/>
        <source>Starting The Book Creation</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location line="+90"/>
        <source>Save As</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location line="+49"/>
        <source>No text editor was found. Name one in the setting TEXT_EDITOR of section TOOLS.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location line="+1"/>
        <source>The text editor %1 could not be started.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location line="+17"/>
        <source>File Write Error:
Could not access %1</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>ChapterTextFiles</name>
    <message>
        <location filename="../../src/gui/library/ChapterTextFiles.cpp" line="+27"/>
        <source>File Read Error:
Could not access %1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location line="+9"/>
        <source>Please enter a file Name to save the text to!</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location line="+6"/>
        <source>File Write Error:
Could not access %1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location line="+9"/>
        <source>Open</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location line="+2"/>
        <source>Text Files (*.txt);;Rtf Files (*.rtf)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location line="+22"/>
        <source>%1 is a book of the free e-text library. Leave out its header (%2 words), its licence (%3 words) and its [Illustration] markers?

The file itself is not changed; the chapter keeps its own text file.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location line="+6"/>
        <source>Import TextFile</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location line="+9"/>
        <source>Save As</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location line="+2"/>
        <source>Audio Files (*.wav);;Mp3 Files (*.mp3)</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>CommandLibrary</name>
    <message>
        <location filename="../../src/cli/common/CommandLibrary.cpp" line="+23"/>
        <source>Quillomat is running (or another command is changing the library): close it and try again.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location line="+24"/>
        <source>No book &quot;%1&quot;: give its index or title as &quot;list&quot; prints them.</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>CommandLineTool</name>
    <message>
        <location filename="../../src/cli/commands/main.cpp" line="+34"/>
        <source>Quillomat command-line tool: turns written text into spoken audio books.

</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location line="+63"/>
        <source>Print where the program&apos;s files are, then exit.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location line="+10"/>
        <source>Unknown command &quot;%1&quot;.</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>Configuration</name>
    <message>
        <location filename="../../src/library/Configuration.cpp" line="+111"/>
        <source>Configuration File Error: %1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location line="+13"/>
        <source>File Write Error:
Could not access %1</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>CustomizeToolbarDialog</name>
    <message>
        <location filename="../../src/gui/dialogs/CustomizeToolbarDialog.cpp" line="+34"/>
        <source>&amp;Add -&gt;</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location line="+1"/>
        <source>&lt;- &amp;Remove</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Move &amp;Up</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Move &amp;Down</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location line="+1"/>
        <source>R&amp;eset</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location line="+1"/>
        <source>&amp;Close</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location line="+2"/>
        <source>Customize Toolbar</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location line="+3"/>
        <source>Available toolbar buttons</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Current toolbar buttons</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location line="+3"/>
        <source>A&amp;vailable toolbar buttons:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location line="+2"/>
        <source>&amp;Toolbar buttons:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location line="+52"/>
        <source>Separator</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>DataFileReport</name>
    <message>
        <location filename="../../src/library/DataFileReport.cpp" line="+36"/>
        <source>line %1 belongs to no book or chapter</source>
        <translation type="unfinished"></translation>
    </message>
    <message numerus="yes">
        <location line="+2"/>
        <source>(and %n more line(s))</source>
        <translation type="unfinished">
            <numerusform></numerusform>
        </translation>
    </message>
    <message>
        <location line="+4"/>
        <source>the file ends inside a book</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location line="+2"/>
        <source>the file ends before the end of the library</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location filename="../../src/library/LibraryDataFile.cpp" line="+619"/>
        <source>%1 cannot be read: %2</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>DeleteFilesDialog</name>
    <message>
        <location filename="../../src/gui/dialogs/DeleteFilesDialog.cpp" line="+34"/>
        <source>Yes</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location line="+15"/>
        <source>Delete Files Associated with the Chapter</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Do you want to delete the  following text file?</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location line="+3"/>
        <source>Do you want to delete the  following audio file?</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location line="+5"/>
        <source>Delete Files Associated with the Book?</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Do you want to delete all the imported text files for this Book?</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location line="+3"/>
        <source>Do you want to delete all the created audio files for this Book?</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>DesktopProgram</name>
    <message>
        <location filename="../../src/main.cpp" line="+40"/>
        <source>Quillomat: turns written text into spoken audio books.

Starts the desktop program, which keeps a library of books, each an ordered list of
chapters, and speaks them with espeak-ng or neural voices into WAV, MP3 or M4B files.
quillomat-cli does the same work from a command line.</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>Document</name>
    <message>
        <location filename="../../src/library/Document.cpp" line="+207"/>
        <location line="+13"/>
        <source>File Read Error:
Could not access %1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location line="+14"/>
        <location line="+14"/>
        <location line="+21"/>
        <location line="+212"/>
        <location line="+72"/>
        <location line="+136"/>
        <source>File Write Error:
Could not access %1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location line="-454"/>
        <source>The library file could not be read, so nothing is saved over it.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location line="+14"/>
        <source>It was not read completely, and its content could not be kept: %1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location line="+60"/>
        <source>The library could not be saved, so it was not replaced.</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>DocxReader</name>
    <message>
        <location filename="../../src/bookimport/DocxReader.cpp" line="+121"/>
        <source>The Word document is damaged: its text cannot be read.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location line="+13"/>
        <source>The Word document holds no text to read aloud.</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>EpubPackage</name>
    <message>
        <location filename="../../src/bookimport/EpubPackage.cpp" line="+59"/>
        <source>The EPUB book has no META-INF/container.xml, so its contents cannot be found.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location line="+1"/>
        <source>The file is a ZIP archive but not an EPUB book (it has no META-INF/container.xml).</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location line="+17"/>
        <source>The book&apos;s META-INF/container.xml is broken: it names no package document.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location line="+4"/>
        <source>The book&apos;s package document path leaves the archive; the file is refused.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location line="+4"/>
        <source>The book&apos;s package document &quot;%1&quot; is missing.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location line="+14"/>
        <source>The book&apos;s package document &quot;%1&quot; is broken and cannot be read.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location line="+29"/>
        <source>The package document points outside the book (&quot;%1&quot;); the file is refused.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location line="+25"/>
        <source>The book&apos;s package document lists no documents to read.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location line="+22"/>
        <source>The book&apos;s list of encrypted files is damaged; the book may be copy-protected and is not read.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location line="+16"/>
        <source>This book is protected by DRM (its text is encrypted), so it cannot be imported. Only books without copy protection can be read aloud.</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>EpubReader</name>
    <message>
        <location filename="../../src/bookimport/EpubReader.cpp" line="+120"/>
        <source>Section %1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location line="+51"/>
        <source>library header</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location line="+1"/>
        <source>licence</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location line="+114"/>
        <source>The book holds no text to read aloud.</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>EspeakEngine</name>
    <message>
        <location filename="../../src/synthesis/EspeakEngine.cpp" line="+135"/>
        <source>The speech synthesiser could not be started (no voices installed).</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>ExportAudiobookCommand</name>
    <message>
        <location filename="../../src/cli/commands/ExportAudiobookCommand.cpp" line="+56"/>
        <source>The M4B file to write.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location line="+2"/>
        <source>Cover picture (JPEG or PNG).</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location line="-20"/>
        <source>Audiobook:
  export-audiobook BOOK --out FILE.m4b [--cover IMAGE] [--jobs N] [--bitrate KBPS]
                                         render the chapters whose audio is missing or out of
                                         date, encode to AAC the chapters whose audio changed
                                         since the last export (kept as &quot;&lt;audio file&gt;.m4a&quot;),
                                         then join all chapters into one M4B with a chapter
                                         mark per chapter and the book&apos;s title, author and cover.
                                         --jobs: chapters rendered and encoded at once (default:
                                         one per processor core); --bitrate: AAC kb/s for mono
                                         speech, 24 to 256 (default: the setting BITRATE in
                                         section AUDIOBOOK, else 64; a stereo book gets 1.5 times)
</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location line="+22"/>
        <source>Chapters rendered and encoded at once.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location line="+2"/>
        <source>AAC bitrate for mono speech, in kb/s.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location line="+10"/>
        <source>Usage: quillomat-cli export-audiobook BOOK --out FILE.m4b [--cover IMAGE] [--jobs N] [--bitrate KBPS]</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location line="+10"/>
        <source>--jobs must be a whole number from 1 to 64.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location line="+10"/>
        <source>--bitrate must be a whole number from %1 to %2.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location line="+11"/>
        <source>The cover picture %1 does not exist.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location line="+6"/>
        <source>The folder of %1 does not exist.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location line="+14"/>
        <source>Book %1 has no chapters.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location line="+12"/>
        <source>No audiobook was made.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location line="+14"/>
        <source>Cancelled; no audiobook was written.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location line="+7"/>
        <source>AAC: %1 chapter(s) encoded, %2 unchanged since the last export.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location line="+5"/>
        <source>Exported book %1 to %2 (%3 chapters, %4).</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>ExportEpubCommand</name>
    <message>
        <location filename="../../src/cli/commands/ExportEpubCommand.cpp" line="+36"/>
        <source>The EPUB file to write.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location line="+2"/>
        <source>What is lit while heard: sentence or word.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location line="+2"/>
        <source>Chapters rendered and encoded at once.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location line="+10"/>
        <source>Usage: quillomat-cli export-epub BOOK --out FILE.epub [--sync sentence|word] [--jobs N]</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location line="+10"/>
        <source>--sync must be &quot;sentence&quot; or &quot;word&quot;.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location line="+9"/>
        <source>--jobs must be a whole number from 1 to 64.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location line="+6"/>
        <source>The folder of %1 does not exist.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location line="+15"/>
        <source>Read-along book:
  export-epub BOOK --out FILE.epub [--sync sentence|word] [--jobs N]
                                         render the chapters whose audio is missing or out of
                                         date, then write an EPUB 3 book with the chapters&apos;
                                         text and audio whose sentences (--sync sentence, the
                                         default) or words (--sync word) are highlighted while
                                         they are heard, in any EPUB 3 reader that plays media
                                         overlays. WAV chapters go in as AAC (the audiobook&apos;s
                                         cached encoding), MP3 chapters as they are.
                                         --jobs: chapters rendered and encoded at once (default:
                                         one per processor core)
</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location line="+27"/>
        <source>Book %1 has no chapters.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location line="+10"/>
        <source>No read-along book was made.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location line="+19"/>
        <source>Cancelled; no read-along book was written.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location line="+7"/>
        <source>Exported book %1 to %2 (%3 chapters, %4).</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>ExportProgressDialog</name>
    <message>
        <location filename="../../src/gui/dialogs/ExportProgressDialog.cpp" line="+15"/>
        <source>Creating %1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location line="+2"/>
        <source>Export progress</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location line="+3"/>
        <source>Cancel</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location line="+39"/>
        <source>Cancelling...</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>ExportRunner</name>
    <message>
        <location filename="../../src/cli/commands/ExportRunner.cpp" line="+26"/>
        <source>Rendering %1 chapter(s) whose audio is missing or out of date.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location line="+3"/>
        <source>The library data file could not be saved.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location line="+4"/>
        <source>Failed: %1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location line="+20"/>
        <source>export: %1%</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>ExternalEditor</name>
    <message>
        <location filename="../../src/gui/library/ExternalEditor.cpp" line="+99"/>
        <source>Use External editor</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location line="+3"/>
        <source>The text file is open in %1.
Close the editor to go on.</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>Fb2Reader</name>
    <message>
        <location filename="../../src/bookimport/Fb2Reader.cpp" line="+59"/>
        <source>The FictionBook (FB2) file is damaged or incomplete: it is not well-formed XML.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location line="+17"/>
        <source>The book holds no text to read aloud.</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>FolderDialog</name>
    <message>
        <location filename="../../src/gui/dialogs/FolderDialog.cpp" line="+19"/>
        <source>Choose folder</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location line="+1"/>
        <source>OK</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>GetVoicesDialog</name>
    <message>
        <location filename="../../src/gui/voice/GetVoicesDialog.cpp" line="+42"/>
        <source>Get Voices</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location line="+23"/>
        <source>Status</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location line="+4"/>
        <source>Search voices</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Name or language</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location line="+2"/>
        <source>&amp;Search:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location line="+5"/>
        <source>Language</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location line="+1"/>
        <source>&amp;Language:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location line="+5"/>
        <source>Quality</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location line="+1"/>
        <source>&amp;Quality:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location line="+5"/>
        <source>Voices to download</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location line="+12"/>
        <source>&amp;Voices:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location line="+5"/>
        <source>Download progress</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location line="+4"/>
        <source>&amp;Install</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location line="+2"/>
        <source>&amp;Cancel Download</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location line="+2"/>
        <source>&amp;Try Again</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location line="+53"/>
        <source>Loading the voice catalogue from %1…</source>
        <translation type="unfinished"></translation>
    </message>
    <message numerus="yes">
        <location line="+16"/>
        <source>%n voice(s) in the catalogue.</source>
        <translation type="unfinished">
            <numerusform></numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <location line="+4"/>
        <source>%n entry(s) left out, the first: %1</source>
        <translation type="unfinished">
            <numerusform></numerusform>
        </translation>
    </message>
    <message>
        <location line="+24"/>
        <source>All languages</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location line="+4"/>
        <source>All qualities</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location line="+31"/>
        <source>Downloading the voice %1…</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location line="+19"/>
        <source>Checking and installing the voice %1…</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location line="+9"/>
        <source>The voice &quot;%1&quot; is installed.</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>HtmlBookReader</name>
    <message>
        <location filename="../../src/bookimport/HtmlBookReader.cpp" line="+45"/>
        <source>Chapter %1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location line="+68"/>
        <source>library header</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location line="+1"/>
        <source>licence</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location line="+91"/>
        <source>The page holds no text to read aloud.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location line="-47"/>
        <source>Front Matter</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>ImportBookDialog</name>
    <message>
        <location filename="../../src/gui/dialogs/ImportBookDialog.cpp" line="+49"/>
        <location line="+107"/>
        <location line="+81"/>
        <location line="+3"/>
        <source>Import Book</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location line="-167"/>
        <source>Book title</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location line="+3"/>
        <source>Book author</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location line="+5"/>
        <source>Split the book at</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Each part of the book</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location line="+2"/>
        <location line="+191"/>
        <source>Contents entries down to level %1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location line="-189"/>
        <source>Read picture &amp;captions</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location line="+2"/>
        <source>Captions and credit lines of the book&apos;s pictures are left out unless ticked.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location line="+2"/>
        <source>Read &amp;notes at the end of each chapter</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location line="+2"/>
        <source>Footnotes and endnotes are read after their chapter, after a spoken &quot;Notes&quot;, only when ticked; the note marks in the text are never read.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location line="+4"/>
        <source>&amp;Title:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location line="+1"/>
        <source>&amp;Author:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location line="+1"/>
        <source>&amp;Split at:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location line="+6"/>
        <source>Sections</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Ticked sections become the chapters of the new book</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location line="+2"/>
        <source>Section</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location line="+0"/>
        <source>Words</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location line="+0"/>
        <source>Left out because</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location line="+8"/>
        <source>S&amp;ections (the ticked ones become chapters):</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location line="+8"/>
        <source>Progress</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location line="+3"/>
        <source>&amp;Import</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location line="+2"/>
        <source>Import</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location line="+4"/>
        <source>Cancel</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location line="+27"/>
        <source>All files (*)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location line="+0"/>
        <source>Books (%1)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location line="+34"/>
        <source>Book file: %1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location line="+10"/>
        <source>Web page: %1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location line="+74"/>
        <source>Headings h1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location line="+0"/>
        <source>Headings h1 to h%1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location line="+10"/>
        <source>(untitled)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location line="+7"/>
        <source>front or back matter</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location line="+3"/>
        <source>outside the reading order</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location line="+4"/>
        <source>the e-text library&apos;s own text</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location line="+58"/>
        <source>Reading the book…</source>
        <translation type="unfinished"></translation>
    </message>
    <message numerus="yes">
        <location line="+3"/>
        <source>Importing %n chapter(s)…</source>
        <translation type="unfinished">
            <numerusform></numerusform>
        </translation>
    </message>
    <message>
        <location line="+3"/>
        <source>Tick at least one section to import.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location line="+1"/>
        <source>%1 of %2 sections ticked, %3 words.</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>ImportWebCommand</name>
    <message>
        <location filename="../../src/cli/commands/ImportWebLauncher.cpp" line="+17"/>
        <source>Web import:
  import-web URL --book BOOK [--all]   import the page as a new chapter of the book (its index or
                                       title); --all also imports every web page it links to
</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location line="+16"/>
        <source>Cannot run %1: %2</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location filename="../../src/importweb/ImportWebCommand.cpp" line="+61"/>
        <source>The book the chapters go into.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location line="+2"/>
        <source>Also import every page the page links to.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location line="+10"/>
        <source>Usage: quillomat-cli import-web URL --book BOOK [--all] [--library FILE] [--conf FILE]</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location line="+20"/>
        <source>Could not load %1.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location line="+5"/>
        <source>%1 is not a web page: nothing was imported.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location line="+7"/>
        <source>A page did not come in within %1 seconds; the import stopped.</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>JobProgressDialog</name>
    <message>
        <location filename="../../src/gui/voice/JobProgressDialog.cpp" line="+20"/>
        <source>Executing Job %1 of %2 Jobs</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location line="+3"/>
        <source>Audio Is Being Created.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location line="+0"/>
        <source>%1 - %2</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location line="+3"/>
        <source>Overall Progress Of All Jobs</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location line="+9"/>
        <source>Current Job</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Audio is being Created</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location line="+8"/>
        <source>OK</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location line="+2"/>
        <source>Cancel</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location line="+43"/>
        <source>Current job is %1 % Complete</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>KokoroVoice</name>
    <message>
        <location filename="../../src/synthesis/KokoroVoice.cpp" line="+108"/>
        <source>%1 beside voices.bin is not a Kokoro voice model.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location line="+6"/>
        <source>The model %1 lacks the metadata &quot;%2&quot; that the runtime needs; it is not a Kokoro model as released.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location line="+14"/>
        <source>The model %1 states no usable sample rate, number of speakers, version or style size.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location line="+8"/>
        <source>voices.bin (%1 bytes) is not a table of speakers of %2 × %3 values; it is damaged or belongs to another model.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location line="+8"/>
        <source>voices.bin holds %1 speakers, but the model has %2; it belongs to another release.</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>LibraryBackups</name>
    <message>
        <location filename="../../src/library/LibraryBackups.cpp" line="+157"/>
        <source>%1 is the library file itself</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location line="+7"/>
        <source>%1 is not a library file that reads completely: %2</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location line="-43"/>
        <source>%1 could not be moved to %2</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location line="+66"/>
        <source>%1 could not be written: %2 (what was there is in %3)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location line="+2"/>
        <source>%1 could not be replaced: %2</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>LibraryCommandLine</name>
    <message>
        <location filename="../../src/cli/common/LibraryCommandLine.cpp" line="+74"/>
        <source>unknown command &quot;%1&quot;</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location line="+7"/>
        <location line="+23"/>
        <source>%1 needs a file</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location line="-7"/>
        <source>%1 does not take %2</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location line="+12"/>
        <source>%1 takes %2 argument(s)
%3</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location line="+37"/>
        <source>File Read Error: Could not access %1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location line="+2"/>
        <location line="+229"/>
        <source>Nothing is written over it; &quot;backups&quot; lists the backups that &quot;restore-library&quot; can put back.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location line="-211"/>
        <source>Warning: %1 was not read completely: %2.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location line="+13"/>
        <source>No %1 %2: there is %3 %1 (indices start at 0, as &quot;list&quot; prints them)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location line="+2"/>
        <source>No %1 %2: there are %3 %1s (indices start at 0, as &quot;list&quot; prints them)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location line="+26"/>
        <source>Quillomat is running (or another command is changing the library): close it and try again.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location line="+31"/>
        <source>The library was not restored: %1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location line="+70"/>
        <source>Book %1 has no chapters: no table of contents is made.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location line="+28"/>
        <source>Library commands (indices start at 0, as &quot;list&quot; prints them):
  list                                   print every book (B) and chapter (C), tab-separated
  new-book                               add a book
  new-chapter BOOK                       add a chapter at the end of a book
  insert-chapter BOOK CHAPTER            insert a chapter in that chapter&apos;s place
  delete-chapter BOOK CHAPTER [--text] [--audio]   delete a chapter (and its files)
  delete-book BOOK [--text] [--audio]    delete a book (and its chapters&apos; files)
  toc BOOK                               create or rewrite the book&apos;s table of contents
  export-html FILE                       write the library as an HTML page
  backups                                list the library&apos;s backups: time, books, chapters, file
  restore-library BACKUP                 put a backup (its file, or its name as listed) in place of
                                         the library; the library as it was becomes a backup
Options: --library FILE (the library data file), --conf FILE (the configuration file)
</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location line="+49"/>
        <source>%1 was not read completely (%2), so before it was written its original content was kept in %3</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>LibraryCommands</name>
    <message>
        <location filename="../../src/gui/shell/LibraryCommands.cpp" line="+63"/>
        <location line="+6"/>
        <source>Please Select a book the new chapter will belong to.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location line="+7"/>
        <source>Please Select a book  and chapter to be deleted.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location line="+16"/>
        <source>Delete Chapter asks which files to delete; unattended, nothing is deleted.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location line="+7"/>
        <source>Please Select a book to be deleted.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location line="+18"/>
        <source>Delete Book asks which files to delete; unattended, nothing is deleted.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location line="+5"/>
        <source>Export To Html</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location line="+0"/>
        <source>Html Files (*.html *.htm)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location line="+8"/>
        <source>Export To Html asks where to save the page; unattended, nothing is exported.</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>LibraryModel</name>
    <message>
        <location filename="../../src/library/LibraryModel.cpp" line="+142"/>
        <source>Audio Library</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>LibraryOptions</name>
    <message>
        <location filename="../../src/cli/common/LibraryOptions.cpp" line="+8"/>
        <source>The library data file.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location line="+1"/>
        <source>The configuration file.</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>LibraryRecovery</name>
    <message>
        <location filename="../../src/gui/library/LibraryRecovery.cpp" line="+25"/>
        <source>The library file %1 was not read completely (%2). Before it was saved, its original content was kept in %3.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location line="+19"/>
        <source>The library file %1 was not read completely: %2.

The books that could be read are shown. The file as it was is kept in %3.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location line="+5"/>
        <source>The library file %1 was not read completely: %2.

A copy of it could not be kept (%3), so the library is not saved over it.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location line="+16"/>
        <source>The library file %1 cannot be read, so Quillomat does not save anything over it.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location line="+4"/>
        <source>Library File Cannot Be Read</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location line="+1"/>
        <source>The library file %1 cannot be read, so Quillomat does not save anything over it.

You can restore a backup of the library, start a new library (the file is kept beside it as it is), or quit.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location line="+7"/>
        <source>&amp;Restore from Backup…</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location line="+3"/>
        <source>Start &amp;New Library</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location line="+2"/>
        <source>&amp;Quit</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location line="+15"/>
        <source>A new library could not be started: %1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location line="+27"/>
        <source>The library was not restored: %1</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>LibraryTree</name>
    <message>
        <location filename="../../src/gui/library/LibraryTree.cpp" line="+73"/>
        <source>Library</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Books and their chapters; the context menu key offers the library commands</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location line="+159"/>
        <source>Library commands</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>LockIndicators</name>
    <message>
        <location filename="../../src/gui/shell/LockIndicators.cpp" line="+30"/>
        <source>on</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location line="+1"/>
        <source>off</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location line="+8"/>
        <source>CAP</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location line="+0"/>
        <source>Caps Lock</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location line="+1"/>
        <source>NUM</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location line="+0"/>
        <source>Num Lock</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location line="+1"/>
        <source>SCRL</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location line="+0"/>
        <source>Scroll Lock</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>MainToolBar</name>
    <message>
        <location filename="../../src/gui/shell/MainToolBar.cpp" line="+13"/>
        <location line="+5"/>
        <source>Toolbar</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location line="-3"/>
        <source>Customize...</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location line="+9"/>
        <source>Add, remove or reorder the toolbar buttons</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location line="+5"/>
        <source>More toolbar buttons</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>MainWindow</name>
    <message>
        <location filename="../../src/gui/shell/MenuResources.cpp" line="+93"/>
        <source>Next Pane</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location line="+2"/>
        <source>Previous Pane</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location filename="../../src/gui/shell/MainWindow.cpp" line="+87"/>
        <source>Menu bar</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location line="+21"/>
        <source>Toolbar</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location line="+8"/>
        <source>Status bar</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location line="+2"/>
        <source>Status</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location line="+13"/>
        <source>Library</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Pages</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location filename="../../src/gui/shell/MenuResources.cpp" line="-4"/>
        <source>&amp;Help Topics</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location line="+23"/>
        <source>Create New Audio Book
New Book</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location line="+2"/>
        <source>Delete Audio Book
Delete Book</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location line="+2"/>
        <source>Make a new audio book of an EPUB or HTML book, one chapter per section
Import Book</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location line="+3"/>
        <source>Create a new Audio Chapter
NewChapter</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location line="+2"/>
        <source>Delete Chapter
Delete Chapter</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location line="+2"/>
        <source>Save Modified Data
Save</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location line="+3"/>
        <source>Play audio. The Audio File Must have been created already
Play</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location line="+2"/>
        <source>Stop Audio
Stop</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location line="+3"/>
        <source>Create a new Audio Chapter at this location 
 Insert New Chapter</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location line="+2"/>
        <source>Delete selected text</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location line="+2"/>
        <source>Create audio Table of Contents</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location line="+2"/>
        <source>Creates a HTML file for use in websites and as book marks</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location line="+2"/>
        <source>Joins the book&apos;s chapters into one audiobook file with chapter marks
Export Audiobook</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location line="+7"/>
        <source>Makes an EPUB book whose text is highlighted while its audio plays
Export Read-Along Book</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location line="+3"/>
        <source>Copy the selection and put it on the Clipboard
Copy</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location line="+2"/>
        <source>Delete An Audio Chapter
Delete a audio chapter</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location line="+2"/>
        <source>Insert Clipboard contents
Paste</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location line="+3"/>
        <source>Say names, abbreviations and numbers your way
Pronunciation</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location line="+3"/>
        <source>Install a natural-sounding neural voice you downloaded
Install Voice</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location line="+2"/>
        <source>Remove an installed neural voice
Remove Voice</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location line="+6"/>
        <source>Display program information, version number and copyright
About</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location line="+2"/>
        <source>Quit the application; prompts to save documents
Exit</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location line="-152"/>
        <source>&amp;File</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location line="+52"/>
        <source>&amp;Import Book…</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location line="-47"/>
        <source>&amp;Audio</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location line="+3"/>
        <source>&amp;Preferences</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location line="-2"/>
        <source>&amp;Edit</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location line="+5"/>
        <source>&amp;Help</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location line="+17"/>
        <source>&amp;New Book</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location line="+2"/>
        <source>&amp;Delete Book</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location line="+2"/>
        <source>New &amp;Chapter</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location line="+2"/>
        <source>Inse&amp;rt New Chapter</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location line="+2"/>
        <source>De&amp;lete Chapter</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location line="+2"/>
        <source>&amp;Save Data</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location line="+2"/>
        <source>&amp;Play</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location line="+2"/>
        <source>&amp;Stop</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location line="+2"/>
        <source>Preferences for &amp;New Books</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location line="+2"/>
        <source>Preferences for Current &amp;Book</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location line="+2"/>
        <source>Create &amp;Table of Contents</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location line="+2"/>
        <source>Export To &amp;Html</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location line="+4"/>
        <source>&amp;Export Audiobook…</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location line="+2"/>
        <source>Restore Library from &amp;Backup…</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location line="+2"/>
        <source>Export Re&amp;ad-Along Book…</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location line="+2"/>
        <source>E&amp;xit</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location line="+2"/>
        <source>P&amp;ronunciation…</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location line="+2"/>
        <source>&amp;Install Voice…</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location line="+2"/>
        <source>&amp;Get Voices…</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location line="+2"/>
        <source>Re&amp;move Voice</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location line="+2"/>
        <source>&amp;About The Quillomat</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location line="+8"/>
        <source>&amp;Undo</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location line="+2"/>
        <source>Cu&amp;t</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location line="+2"/>
        <source>&amp;Copy</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location line="+2"/>
        <source>&amp;Paste</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location line="+2"/>
        <source>&amp;Delete</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location line="+39"/>
        <source>Put back the library as it was at an earlier save; the library as it is now is kept as a backup
Restore Library</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location line="+22"/>
        <source>Download and install natural-sounding neural voices
Get Voices</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location line="+58"/>
        <source>Ready</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>MarkdownReader</name>
    <message>
        <location filename="../../src/bookimport/MarkdownReader.cpp" line="+168"/>
        <source>The file is not a Markdown text: it holds binary data or is not UTF-8 text.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location line="+7"/>
        <source>The Markdown text holds nothing to read aloud.</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>MobiReader</name>
    <message>
        <location filename="../../src/bookimport/MobiReader.cpp" line="+132"/>
        <source>Not enough memory to read the book.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location line="+18"/>
        <source>The book is protected by DRM (copy protection), so its text cannot be read. Import a copy of the book without DRM.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location line="+5"/>
        <source>This kind of Kindle book (a print replica or an unknown version) cannot be read.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location line="+4"/>
        <source>The MOBI or AZW3 book is damaged or incomplete: its text cannot be read.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location line="+41"/>
        <source>The MOBI or AZW3 book holds no text to read aloud.</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>NeuralEngine</name>
    <message>
        <location filename="../../src/synthesis/NeuralEngine.cpp" line="+79"/>
        <source>The neural voice &quot;%1&quot; has changed since it was installed; install it again.</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>NeuralModel</name>
    <message>
        <location filename="../../src/synthesis/NeuralModel.cpp" line="+117"/>
        <source>The neural voice &quot;%1&quot; could not be loaded.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location line="+47"/>
        <source>The neural voice &quot;%1&quot; loads but says nothing.</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>NeuralRuntime</name>
    <message>
        <location filename="../../src/synthesis/NeuralRuntime.cpp" line="+20"/>
        <source>The neural voice runtime could not be loaded (%1).</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location line="+55"/>
        <source>The neural voice runtime in %1 does not say its version.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location line="+6"/>
        <source>The neural voice runtime in %1 is version %2; Quillomat needs version %3.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location line="+12"/>
        <source>The neural voice runtime in %1 lacks functions Quillomat needs.</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>NeuralVoice</name>
    <message>
        <location filename="../../src/synthesis/NeuralVoice.cpp" line="+59"/>
        <source>The voice has no readable tokens.txt.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location line="+13"/>
        <source>Line %1 of the voice&apos;s tokens.txt is not a symbol and a number.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location line="+6"/>
        <source>The voice&apos;s tokens.txt lists no tokens.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location line="+32"/>
        <source>%1 is not a readable ONNX model.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location line="+7"/>
        <source>The model %1 is damaged (%2).</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location line="+40"/>
        <source>%1 is not a Piper (VITS) voice model.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location line="+5"/>
        <source>The model does not state a usable sample rate.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location line="+5"/>
        <source>The model names several speakers but takes no speaker number.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location line="+5"/>
        <source>The voice&apos;s tokens.txt does not fit its model (token %1, but the model knows %2).</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location line="+64"/>
        <source>%1 (neural)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location line="+18"/>
        <source>%1 (%2, neural)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location line="+1"/>
        <source>speaker %1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location line="+27"/>
        <source>There is no folder %1.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location line="+2"/>
        <source>The voice has no model (a .onnx file).</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location line="+2"/>
        <source>The voice holds %1 models; a voice folder holds one.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location line="+4"/>
        <source>No espeak-ng data was found to turn text into phonemes (install espeak-ng-data).</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location line="+26"/>
        <source>The neural voice &quot;%1&quot; cannot be used: it was not installed through Quillomat or has changed since; install it again.</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>OdtReader</name>
    <message>
        <location filename="../../src/bookimport/OdtReader.cpp" line="+63"/>
        <source>The document is protected with a password; save it without one and import it again.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location line="+10"/>
        <source>The OpenDocument text is damaged: its text cannot be read.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location line="+9"/>
        <source>The document holds no text to read aloud.</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>OptionsDialog</name>
    <message>
        <location filename="../../src/gui/dialogs/OptionsDialog.cpp" line="+24"/>
        <source>Options</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location line="+2"/>
        <source>Default Author</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location line="+3"/>
        <source>Author</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location line="+7"/>
        <source>Default Folders where files are kept</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location line="+5"/>
        <source>Folder where text and Audio Files will be stored.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location line="+3"/>
        <source>Browse...</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location line="+9"/>
        <source>Default Voice Configuration</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location line="+2"/>
        <source>Subtitles written with each audio file</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location line="+1"/>
        <source>&amp;SRT subtitles</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location line="+1"/>
        <source>&amp;WebVTT subtitles with word times</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location line="+1"/>
        <source>&amp;LRC lyrics with word times</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location line="+9"/>
        <source>OK</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location line="+42"/>
        <source>Choose folder</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>PageSheet</name>
    <message>
        <location filename="../../src/gui/library/PageSheet.cpp" line="+38"/>
        <location line="+4"/>
        <source>Pages</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location line="+5"/>
        <source>Size grip</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location line="+49"/>
        <source>Audio Book</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location line="+16"/>
        <source>Chapter</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>PageView</name>
    <message>
        <location filename="../../src/gui/library/PageView.cpp" line="+15"/>
        <source>Book and chapter</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>PdfReader</name>
    <message>
        <location filename="../../src/bookimport/PdfReader.cpp" line="+116"/>
        <source>Front Matter</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location line="+114"/>
        <source>The PDF is damaged: page %1 cannot be read.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location line="+23"/>
        <source>The PDF holds pictures of its pages but no text (it is a scan). Its text must be recognised first, for example with “ocrmypdf book.pdf book-text.pdf”; then import the new file.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location line="+4"/>
        <source>The text of this PDF cannot be read: its fonts do not say which letters they draw. Its text must be recognised anew first, for example with “ocrmypdf --force-ocr book.pdf book-text.pdf”; then import the new file.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location line="+25"/>
        <source>The PDF is incomplete: it was cut short, perhaps while it was copied or downloaded.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location line="+6"/>
        <source>The PDF is damaged and cannot be read.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location line="+5"/>
        <source>The PDF is protected by a password. Save a copy without the password (for example with “qpdf --decrypt --password=… book.pdf open.pdf”), then import that copy.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location line="+5"/>
        <source>The PDF has no pages.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location line="+14"/>
        <source>The PDF holds no text to read aloud.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location line="+39"/>
        <source>library header</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location line="+9"/>
        <source>licence</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>PiperVoiceConfig</name>
    <message>
        <location filename="../../src/synthesis/PiperVoiceConfig.cpp" line="+44"/>
        <source>%1 is not a readable ONNX model.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location line="+12"/>
        <source>The model could not be prepared for the runtime.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location line="+20"/>
        <source>%1 cannot be read.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location line="+10"/>
        <source>%1 is not a Piper voice description (it lacks the sample rate, the espeak voice or the phoneme ids).</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>PronunciationDialog</name>
    <message>
        <location filename="../../src/gui/voice/PronunciationDialog.cpp" line="+27"/>
        <source>Pronunciation rules (*.tsv);;All files (*)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location line="+20"/>
        <location line="+114"/>
        <location line="+20"/>
        <location line="+19"/>
        <location line="+23"/>
        <location line="+18"/>
        <location line="+16"/>
        <source>Pronunciation</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location line="-203"/>
        <source>Rules for every book</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location line="+2"/>
        <source>These rules apply to every book, after the book&apos;s own.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location line="+0"/>
        <source>&amp;Every Book</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location line="+4"/>
        <source>Rules for the book %1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location line="+2"/>
        <source>These rules apply to “%1” only, before the rules for every book.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location line="+3"/>
        <source>This &amp;Book</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location line="+3"/>
        <source>B&amp;uilt-in</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location line="+17"/>
        <source>A rule says a whole word or phrase (or what a regular expression finds) the way you write it; espeak-ng phonemes go in [[double brackets]].</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location line="+13"/>
        <source>&amp;Add</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location line="+1"/>
        <source>&amp;Remove</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Move &amp;Up</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Move &amp;Down</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location line="+1"/>
        <source>&amp;Listen</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location line="+2"/>
        <source>&amp;Import…</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location line="+1"/>
        <source>E&amp;xport…</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location line="+14"/>
        <source>Speak &amp;chapter numbers as numbers</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location line="+3"/>
        <source>When the first line of a chapter is ǌhapter”, ǋook”, “Part”, ᳊nto”, “Volume”, Წt” or “Scene” with a Roman numeral, or a Roman numeral alone, these rules say the number (ǌhapter XII” is read ǌhapter twelve”). They come after your own rules; the text stays as it is written.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location line="+9"/>
        <source>Built-in rules</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location line="+50"/>
        <source>The pronunciation rules have been changed. Do you want to save the changes?</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location line="+39"/>
        <source>the choice for chapter numbers could not be stored in the profile.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location line="+3"/>
        <location line="+34"/>
        <source>The pronunciation rules could not be saved: %1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location line="-22"/>
        <source>Import Pronunciation Rules</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location line="+18"/>
        <source>Export Pronunciation Rules</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>PronunciationRules</name>
    <message>
        <location filename="../../src/library/PronunciationRules.cpp" line="+141"/>
        <location line="+35"/>
        <source>The pattern is empty.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location line="-25"/>
        <source>The regular expression is not valid: %1 at position %2.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location line="+5"/>
        <source>The pattern matches an empty text.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location line="+3"/>
        <source>The replacement uses group \%1, which the pattern does not have.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location line="+41"/>
        <source>Pronunciation rule %1 (number %2): %3</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location line="+40"/>
        <source>The line has more than three fields.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location line="+2"/>
        <source>Unknown kind “%1” (use word, word-case or regex).</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location line="+117"/>
        <source>Pronunciation rule %1 on line %2 of %3</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location line="+2"/>
        <source>Pronunciation rule %1 on line %2</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location line="+2"/>
        <source>Pronunciation rule %1 (number %2)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location line="+1"/>
        <source>%1 makes the text too long to speak: the rules may make a text of %2 characters at most %3 characters long (%4 times as long and %5 more). Nothing was spoken; change the rule.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location line="-163"/>
        <location line="+45"/>
        <source>Pronunciation rule %1 on line %2: %3</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location line="+23"/>
        <source>The pronunciation rules could not be read: %1</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>PronunciationTable</name>
    <message>
        <location filename="../../src/gui/voice/PronunciationTable.cpp" line="+68"/>
        <source>Whole word</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location line="+0"/>
        <source>Whole word, same case</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location line="+0"/>
        <source>Regular expression</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location line="+6"/>
        <source>Pattern</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location line="+0"/>
        <source>Say Instead</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location line="+0"/>
        <source>Kind</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location line="-33"/>
        <source>Kind of rule %1</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>ReadAlongExporter</name>
    <message>
        <location filename="../../src/export/ReadAlongExporter.cpp" line="+121"/>
        <source>Contents</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location line="+11"/>
        <location line="+14"/>
        <source>Cover</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location line="+19"/>
        <source>Cover of %1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location line="+81"/>
        <source>The full text of the book with its spoken audio; each %1 is highlighted while it is heard.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location line="+2"/>
        <source>word</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location line="+1"/>
        <source>sentence</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location line="+64"/>
        <source>The text of chapter &quot;%1&quot; cannot be read.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location line="+84"/>
        <source>The book has no chapters.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location line="+3"/>
        <source>The cover picture %1 cannot be read as JPEG or PNG.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location line="+7"/>
        <source>The audio file %1 of chapter &quot;%2&quot; does not exist.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location line="+5"/>
        <source>The times of the words of chapter &quot;%1&quot; are missing or older than its audio; create its audio again.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location line="+9"/>
        <source>Chapter %1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location line="+79"/>
        <source>The times of the words of chapter &quot;%1&quot; changed during the export.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location line="+12"/>
        <location line="+69"/>
        <source>A temporary file could not be written.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location line="-52"/>
        <source>The folder %1 cannot be written.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location line="+31"/>
        <source>The read-along book %1 could not be written: %2</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location line="+2"/>
        <source>File Write Error: Could not access %1</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>RegularFile</name>
    <message>
        <location filename="../../src/base/RegularFile.cpp" line="+30"/>
        <source>%1 does not exist</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location line="+1"/>
        <location line="+30"/>
        <location line="+22"/>
        <location line="+12"/>
        <source>%1 cannot be read: %2</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location line="-55"/>
        <source>%1 is a folder, not a file</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location line="+1"/>
        <source>%1 is not a regular file</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location line="+71"/>
        <source>%1 MB</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location line="+2"/>
        <source>%1 KB</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location line="+1"/>
        <source>%1 bytes</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location line="+5"/>
        <source>%1 is larger than %2, the most that is read from such a file</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>RemoveVoiceDialog</name>
    <message>
        <location filename="../../src/gui/voice/RemoveVoiceDialog.cpp" line="+15"/>
        <source>Remove Voice</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location line="+2"/>
        <source>&amp;Installed neural voices:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location line="+3"/>
        <source>Installed neural voices</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location line="+8"/>
        <source>&amp;Remove</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>RenderCollectCommand</name>
    <message>
        <location filename="../../src/cli/commands/RenderCollectCommand.cpp" line="+24"/>
        <source>Usage: quillomat-cli render-collect DIR [--library FILE] [--conf FILE]</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location line="+25"/>
        <source>The library data file could not be saved.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location line="+3"/>
        <source>Collected %1 chapter(s) of book %2 (%3 before); %4 without a result, %5 refused.</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>RenderCollector</name>
    <message>
        <location filename="../../src/farm/RenderCollector.cpp" line="+156"/>
        <source>Chapter %1: no result</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location line="+6"/>
        <source>Chapter %1: %2</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location line="+1"/>
        <source>the task is not the one the plan lists</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location line="+5"/>
        <source>chapter %1 changed since the plan</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location line="+9"/>
        <source>Chapter %1: the result in %2 is damaged: %3</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location line="+4"/>
        <source>it is not a folder</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location line="+4"/>
        <source>it was made for another plan</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location line="+8"/>
        <source>its audio is missing or not the one it records</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location line="+5"/>
        <source>Chapter %1: the audio cannot be put in place as %2</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location line="+9"/>
        <source>Chapter %1: the subtitles or the record beside %2 cannot be written</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location line="+20"/>
        <source>The library has no book &quot;%1&quot;, which the plan is for.</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>RenderCommand</name>
    <message>
        <location filename="../../src/cli/commands/RenderCommand.cpp" line="+94"/>
        <source>The pronunciation rules could not be handed to the workers: %1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location line="+16"/>
        <source>chapter %1 skipped: %2</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location line="+48"/>
        <source>[%1/%2] chapter %3 done in %4 s</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location line="+6"/>
        <source>[%1/%2] chapter %3 failed</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location line="+18"/>
        <source>chapter %1 failed: %2</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location line="+22"/>
        <source>Chapters rendered at once.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location line="+3"/>
        <source>Skip the chapters whose audio is up to date.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location line="+2"/>
        <source>Subtitle files to write beside each audio file: srt, vtt, lrc.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location line="+9"/>
        <source>Usage: quillomat-cli render BOOK [CHAPTER...] [--changed-only] [--subtitles srt,vtt,lrc] [--jobs N] [--library FILE] [--conf FILE]</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location line="+15"/>
        <source>--jobs must be a whole number from 1 to 64.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location line="+18"/>
        <source>Book %1 has no chapter %2.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location line="+21"/>
        <source>chapter %1 &quot;%2&quot; is up to date, skipped</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location line="+8"/>
        <source>All chapters&apos; audio is up to date.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location line="+6"/>
        <source>The library data file could not be saved.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location line="+4"/>
        <source>Failed: %1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location line="+3"/>
        <source>Rendered %1 chapter(s) of book %2.</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>RenderPlanCommand</name>
    <message>
        <location filename="../../src/cli/commands/RenderPlanCommand.cpp" line="+26"/>
        <source>Book %1 has no chapter %2.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location line="+18"/>
        <source>The work folder to make.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location line="+3"/>
        <source>Leave out the chapters whose audio is up to date.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Subtitle files to make with each audio file: srt, vtt, lrc.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location line="+10"/>
        <source>Usage: quillomat-cli render-plan BOOK [CHAPTER...] --out DIR [--changed-only] [--subtitles srt,vtt,lrc] [--library FILE] [--conf FILE]</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location line="+30"/>
        <source>All chapters&apos; audio is up to date.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location line="+15"/>
        <source>Planned %1 task(s) in %2; its README.txt says how to run them.</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>RenderPlanner</name>
    <message>
        <location filename="../../src/farm/RenderPlanner.cpp" line="+50"/>
        <source>it has no audio file name</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location line="+4"/>
        <source>it has no text file name</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location line="+7"/>
        <source>its text file %1 cannot be read</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location line="+30"/>
        <source>%1 is not empty: give a new or an empty folder for the plan.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location line="+5"/>
        <source>The folder %1 cannot be made.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location line="+10"/>
        <source>chapter %1 &quot;%2&quot; skipped: %3</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location line="+27"/>
        <source>Quillomat render plan: %1 task(s), numbered 0 to %2.

Each task renders one chapter on any machine with quillomat-cli and the chapter&apos;s voice
installed; no library is needed there. The folder must be reachable at the same path by
every machine (a shared file system such as NFS), or copied there and back. Finished
tasks put their results in results/; a task that is already done is not rendered again,
so a scheduler may simply run everything again after a failure. A results/.partial-*
folder is what a task that was killed left behind; delete it once no task runs.

One task by hand (several indexes: those tasks one after another):
    quillomat-cli render-task %3 INDEX

GNU parallel, two jobs at once on this machine, four tasks a job (one start of the
program, and of an ssh connection, for four tasks):
    %4 -j 2 -N 4 quillomat-cli render-task %3 ::: $(seq 0 %2)
GNU parallel over ssh, two jobs at once on each of two machines:
    %4 -S 2/host1,2/host2 -N 4 quillomat-cli render-task %3 ::: $(seq 0 %2)

Slurm job array (each task reads SLURM_ARRAY_TASK_ID):
    sbatch --array=0-%2 --cpus-per-task=1 --wrap &quot;quillomat-cli render-task %3&quot;

Kubernetes Indexed Job (each pod reads JOB_COMPLETION_INDEX); the image must hold
quillomat-cli and the voices, the volume this folder:
    apiVersion: batch/v1
    kind: Job
    metadata:
      name: quillomat-render
    spec:
      completionMode: Indexed
      completions: %1
      parallelism: 10
      template:
        spec:
          restartPolicy: Never
          containers:
          - name: render
            image: IMAGE-WITH-QUILLOMAT
            command: [&quot;quillomat-cli&quot;, &quot;render-task&quot;, &quot;/plan&quot;]
            volumeMounts:
            - {name: plan, mountPath: /plan}
          volumes:
          - name: plan
            persistentVolumeClaim: {claimName: SHARED-CLAIM}

Afterwards, on the library&apos;s machine (Quillomat closed):
    quillomat-cli render-collect %3
</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>RenderTaskCommand</name>
    <message>
        <location filename="../../src/cli/commands/RenderTaskCommand.cpp" line="+33"/>
        <source>Usage: quillomat-cli render-task DIR [INDEX...]
Without INDEX the task is SLURM_ARRAY_TASK_ID&apos;s, else JOB_COMPLETION_INDEX&apos;s.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location line="+12"/>
        <source>The task index must be a whole number from 0, not &quot;%1&quot;.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location line="+14"/>
        <source>Task %1 failed: %2</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>RenderTaskRunner</name>
    <message>
        <location filename="../../src/farm/RenderTaskRunner.cpp" line="+88"/>
        <source>%1 is damaged: %2</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location line="+2"/>
        <source>unknown audio quality &quot;%1&quot;</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location line="+18"/>
        <source>%1 is damaged: it does not match its fingerprint.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location line="+25"/>
        <source>The voice &quot;%1&quot; is not installed on this machine.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location line="+1"/>
        <source>The voice &quot;%1&quot; (%2) is not installed on this machine.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location line="+45"/>
        <source>The plan has no task %1: its tasks are 0 to %2.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location line="+6"/>
        <source>Task %1 is already done.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location line="+8"/>
        <source>%1 is damaged: it is not the task the plan lists.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location line="+7"/>
        <source>No folder can be made in %1: %2</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location line="+18"/>
        <source>Task %1 was done meanwhile by another run; this one&apos;s copy is dropped.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location line="+3"/>
        <source>The result of task %1 cannot be put in place: %2</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location line="+5"/>
        <source>Task %1 done: chapter %2 &quot;%3&quot;.</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>RenderWorkFolder</name>
    <message>
        <location filename="../../src/farm/RenderWorkFolder.cpp" line="+117"/>
        <source>%1 is damaged: %2</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location line="+5"/>
        <source>%1 is not a file of a render plan.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location line="+4"/>
        <source>%1 is of another version of Quillomat (version %2; this one reads %3).</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location line="+10"/>
        <source>%1 is damaged: its field &quot;%2&quot; is missing or wrong.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location line="+184"/>
        <source>%1 is damaged: it is not the text the task was planned with.</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>RestoreLibraryDialog</name>
    <message>
        <location filename="../../src/gui/dialogs/RestoreLibraryDialog.cpp" line="+18"/>
        <source>Restore Library from Backup</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location line="+2"/>
        <source>The library is replaced by the backup you choose. The library as it is now is kept as a backup first, so this can be undone the same way.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location line="+4"/>
        <source>&amp;Backups, newest first:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location line="+3"/>
        <source>Backups</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location line="+2"/>
        <source>Kept</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location line="+0"/>
        <source>Books</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location line="+0"/>
        <source>Chapters</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location line="+16"/>
        <source>&amp;Restore</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location line="+11"/>
        <source>There are no backups yet: one is kept when the library is first saved in a session.</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>SpeechCommandLine</name>
    <message>
        <location filename="../../src/cli/commands/SpeechCommandLine.cpp" line="+40"/>
        <source>The voices of the voice catalogue, to download.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location line="+2"/>
        <source>Only this language.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location line="+2"/>
        <source>The voice catalogue.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location line="+2"/>
        <source>Only the voices&apos; keys.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location line="+2"/>
        <source>The catalogue as last fetched, without the network.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location line="+6"/>
        <source>Unexpected arguments.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location line="+2"/>
        <source>Usage: quillomat-cli voices [--available [--language CODE] [--catalogue URL] [--keys-only] [--cached]]</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location line="+42"/>
        <source>--%1 must be a whole number from %2 to %3, not &quot;%4&quot;.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location line="+16"/>
        <source>The pronunciation rules %1 do not exist.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location line="+29"/>
        <source>Audio file to write (.wav or .mp3).</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location line="+2"/>
        <source>Voice name as &quot;voices&quot; lists it.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location line="+2"/>
        <source>Audio quality, e.g. &quot;24kHz 16 Bit Mono&quot;.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location line="+2"/>
        <source>Speed -10..10 (0 is normal).</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location line="+2"/>
        <source>Volume 0..100.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location line="+2"/>
        <source>Write each word event to this file.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location line="+2"/>
        <source>wav or mp3 (default: from the extension).</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location line="+2"/>
        <source>Print what the creation measured.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location line="+2"/>
        <source>Pronunciation rules to use instead of the global ones.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location line="+3"/>
        <source>Title tag (the chapter&apos;s title).</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location line="+2"/>
        <source>Album tag (the book&apos;s title).</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location line="+2"/>
        <source>Artist tag (the book&apos;s author).</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location line="+2"/>
        <source>Track tag: n or n/N.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location line="+2"/>
        <source>Subtitle files to write beside the audio: srt, vtt, lrc.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location line="+4"/>
        <source>The text to speak.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location line="+7"/>
        <source>Usage: quillomat-cli speak-file TEXT_FILE --out FILE.wav|FILE.mp3 [--voice NAME] [--quality TEXT] [--speed N] [--volume N] [--words FILE.tsv] [--title T] [--album A] [--artist A] [--track n/N] [--subtitles srt,vtt,lrc] [--lexicon FILE.tsv]</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location line="+17"/>
        <source>--track must be n or n/N with whole numbers from 1, not &quot;%1&quot;.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location line="+13"/>
        <source>Unknown quality &quot;%1&quot;. The qualities are:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location line="+10"/>
        <source>Cannot read the text file: %1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location line="+99"/>
        <source>Speech commands:
  voices                      list the voices: name&lt;TAB&gt;language&lt;TAB&gt;engine (espeak-ng or neural)
  voices --available [--language CODE] [--catalogue URL] [--keys-only] [--cached]
                              list the voice catalogue&apos;s voices to download:
                              key&lt;TAB&gt;language&lt;TAB&gt;quality&lt;TAB&gt;size&lt;TAB&gt;installed or available;
                              --cached reads the catalogue as last fetched, without the network
  speak-file TEXT_FILE --out FILE.wav|FILE.mp3 [--voice NAME] [--quality TEXT]
             [--speed -10..10] [--volume 0..100] [--words FILE.tsv] [--format wav|mp3]
             [--lexicon FILE.tsv]   pronunciation rules instead of the global ones
             [--title T] [--album A] [--artist A] [--track n/N]   tags of the audio file
             [--subtitles srt,vtt,lrc]   subtitle files beside the audio, timed by the speech
  render BOOK [CHAPTER...] [--jobs N]   create the chapters&apos; audio files as &quot;Generate Audio&quot; does
         [--changed-only]               only the chapters whose audio is missing or out of date
                                        (says so when every chapter&apos;s audio is up to date)
         [--subtitles srt,vtt,lrc]      also each chapter&apos;s subtitle files

Rendering on many machines (the library&apos;s machine plans and collects; any machine with
quillomat-cli and the voices renders, no library needed there):
  render-plan BOOK [CHAPTER...] --out DIR [--changed-only] [--subtitles srt,vtt,lrc]
                              write a work folder of one task per chapter; prints their number
  render-task DIR [INDEX...]
                              render the tasks INDEX... one after another (else the task
                              $SLURM_ARRAY_TASK_ID, else $JOB_COMPLETION_INDEX); a task
                              already done is not redone
  render-collect DIR          take the finished tasks into the library; a chapter changed
                              since the plan is left alone; exit 1 when any is missing
  Recipes (DIR on a file system every machine shares, N = tasks - 1):
    GNU parallel:   parallel -j 2 -N 4 quillomat-cli render-task DIR ::: $(seq 0 N)
                    (-N 4: four tasks a job, one start of the program for them)
    Slurm:          sbatch --array=0-N --wrap &quot;quillomat-cli render-task DIR&quot;
    Kubernetes:     an Indexed Job (completionMode: Indexed, completions: N+1) running
                    quillomat-cli render-task DIR; DIR/README.txt has the whole manifest
</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location line="-78"/>
        <source>Unknown voice &quot;%1&quot;; &quot;quillomat-cli voices&quot; lists them.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location line="+54"/>
        <source>File Write Error: Could not access %1</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>SpeechService</name>
    <message>
        <location filename="../../src/synthesis/SpeechService.cpp" line="+191"/>
        <source>The speech service is already in use in this process.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location line="+51"/>
        <source>The speech synthesiser could not be started (no voices installed).</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>SubtitleOption</name>
    <message>
        <location filename="../../src/cli/commands/SubtitleOption.cpp" line="+25"/>
        <source>--subtitles needs one or more of srt, vtt and lrc.</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>SubtitleSettings</name>
    <message>
        <location filename="../../src/render/SubtitleSettings.cpp" line="+38"/>
        <source>Unknown subtitle format &quot;%1&quot;: the formats are srt, vtt and lrc.</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>ToolBarStrip</name>
    <message>
        <location filename="../../src/gui/shell/ToolBarStrip.cpp" line="+17"/>
        <source>Menu and toolbar</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>TreeRemoval</name>
    <message>
        <location filename="../../src/base/TreeRemoval.cpp" line="+76"/>
        <source>%1 cannot be opened: %2</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location line="+60"/>
        <source>%1 could not be removed: %2</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>VoiceArchive</name>
    <message>
        <location filename="../../src/synthesis/VoiceArchive.cpp" line="+84"/>
        <source>%1 holds a file outside its own folder (%2); it is not installed.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location line="+4"/>
        <source>%1 nests folders deeper than a voice does (%2 levels, %3 bytes of name); it is not installed.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location line="+11"/>
        <source>%1 unpacks to more than %2 MB, far more than a voice needs; it is not installed.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location line="+5"/>
        <source>There is not enough free space for the voice in %1: %2 MB more are needed, %3 MB are free.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location line="+29"/>
        <source>%1 cannot be read as an archive (%2).</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location line="+5"/>
        <source>%1 could not be unpacked (%2).</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location line="+13"/>
        <location line="+65"/>
        <source>%1 holds more than %2 files and folders, far more than a voice has; it is not installed.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location line="+24"/>
        <source>%1 could not be copied into the voices folder (is the disk full?).</source>
        <translation type="unfinished"></translation>
    </message>
    <message numerus="yes">
        <location line="+15"/>
        <source>and %n more</source>
        <translation type="unfinished">
            <numerusform></numerusform>
        </translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Left out, as no voice needs them: %1</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>VoiceCatalogue</name>
    <message>
        <location filename="../../src/voicecatalogue/VoiceCatalogue.cpp" line="+53"/>
        <source>The voice catalogue %1 is larger than %2 MB.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location line="+8"/>
        <source>The voice catalogue %1 cannot be read: %2.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location line="+3"/>
        <source>%1 at byte %2</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location line="+1"/>
        <source>it is no JSON object of voices</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location line="+12"/>
        <source>The catalogue&apos;s voice &quot;%1&quot; is left out: %2.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location line="+2"/>
        <source>its entry is no JSON object</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location line="+14"/>
        <source>its key cannot be a folder name</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location line="+8"/>
        <source>its entry names another key, &quot;%1&quot;</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location line="+7"/>
        <source>it states no language</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location line="+11"/>
        <source>its name, quality or language is not plain text</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location line="+9"/>
        <source>its number of speakers is not a count</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location line="+18"/>
        <source>it names no files</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location line="+0"/>
        <source>it names more than %1 files</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location line="+17"/>
        <source>the file name &quot;%1&quot; is not usable or appears twice</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location line="+8"/>
        <source>the file &quot;%1&quot; states no size</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location line="+4"/>
        <source>the file &quot;%1&quot; would be larger than %2 MB</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location line="+6"/>
        <source>the file &quot;%1&quot; states no MD5 checksum</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location line="+8"/>
        <source>it names no model (.onnx)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location line="+4"/>
        <source>its files would be larger than %1 MB together</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>VoiceCommand</name>
    <message>
        <location filename="../../src/cli/commands/VoiceCommand.cpp" line="+38"/>
        <source>Usage: quillomat-cli remove-voice FOLDER_NAME [--library FILE] [--conf FILE]</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location line="+17"/>
        <source>The voice &quot;%1&quot; is removed.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location line="+14"/>
        <source>The voice catalogue: an address or a file.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location line="+5"/>
        <source>Usage: quillomat-cli install-voice PATH|KEY [--catalogue URL|FILE]</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location line="+40"/>
        <source>Neural voice commands:
  install-voice PATH          install a Piper voice: its folder (the .onnx model with its
                              .onnx.json or tokens.txt) or a downloaded .tar.bz2, .tar.gz,
                              .tar.xz or .zip of it; or a Kokoro model (model.onnx,
                              voices.bin, tokens.txt, espeak-ng-data/), each of whose
                              speakers becomes a voice; prints each voice&apos;s name and id;
                              takes only the files a voice needs and names the others
  install-voice KEY [--catalogue URL]
                              download the voice KEY of the voice catalogue (&quot;voices
                              --available&quot; lists them), check each file&apos;s size and MD5
                              and install it; prints &quot;download: N%&quot; lines; Ctrl+C stops
                              and keeps the files so far: the same command goes on there
  remove-voice FOLDER_NAME [--library FILE] [--conf FILE]
                              remove an installed neural voice (with all the speakers of
                              a Kokoro model); says how many chapters of the library use
                              it, whose audio then counts as out of date (as &quot;render
                              --changed-only&quot; sees it); a voice that cannot be removed
                              completely stays installed (status 1)
</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location line="+29"/>
        <source>Usage: quillomat-cli %1 %2</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>VoiceDownload</name>
    <message>
        <location filename="../../src/voicecatalogue/VoiceDownload.cpp" line="+127"/>
        <source>&quot;%1&quot; cannot be installed as a voice.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location line="+5"/>
        <source>A voice named &quot;%1&quot; is already installed; remove it first.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location line="+4"/>
        <source>The voices folder %1 cannot be made.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location line="+8"/>
        <source>The voice &quot;%1&quot; is being downloaded already.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location line="+1"/>
        <location line="+6"/>
        <source>The voices folder %1 cannot be written to.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location line="+10"/>
        <source>There is not enough free space for the voice &quot;%1&quot; in %2: it needs %3 MB, %4 MB are free.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location line="+38"/>
        <location line="+48"/>
        <location line="+25"/>
        <location line="+18"/>
        <source>The voice&apos;s file %1 cannot be written: %2</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location line="-25"/>
        <source>The file %1 of the voice &quot;%2&quot; is larger than the catalogue says (%3 bytes).</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location line="+41"/>
        <source>The voice &quot;%1&quot; cannot be downloaded: the server answered %2 %3 for %4.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location line="+9"/>
        <source>The voice &quot;%1&quot; cannot be downloaded: %2 (%3).</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location line="+12"/>
        <source>the transfer ended early</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location line="+19"/>
        <source>The download of the voice &quot;%1&quot; was interrupted (%2); download it again to go on where it stopped.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location line="+20"/>
        <source>The file %1 of the voice &quot;%2&quot; does not match the catalogue&apos;s size and checksum: it was damaged on the way or differs on the server. Nothing was installed.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location line="+30"/>
        <source>The download was cancelled.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location line="+9"/>
        <source>The download of the voice &quot;%1&quot; was stopped; download it again to go on where it stopped.</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>VoiceEngine</name>
    <message>
        <location filename="../../src/gui/voice/SpeechProblems.cpp" line="+14"/>
        <source>Pronunciation Rules</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location line="+12"/>
        <source>Error starting the speech engines.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Errors Occured</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location line="-7"/>
        <source>Speaking error<byte value="xd"/>
</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>VoiceInstallCommands</name>
    <message>
        <location filename="../../src/gui/voice/VoiceInstallCommands.cpp" line="+39"/>
        <location line="+19"/>
        <location line="+24"/>
        <source>Install Voice</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location line="-42"/>
        <source>Downloaded voices (*.tar.bz2 *.tar.gz *.tar.xz *.zip);;The model in a voice folder (*.onnx);;All files (*)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location line="+16"/>
        <source>Checking and installing the voice…</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location line="+30"/>
        <source>The voice &quot;%1&quot; is installed.</source>
        <translation type="unfinished"></translation>
    </message>
    <message numerus="yes">
        <location line="+5"/>
        <source>The Kokoro model &quot;%1&quot; is installed with %n voice(s): %2.</source>
        <translation type="unfinished">
            <numerusform></numerusform>
        </translation>
    </message>
    <message>
        <location line="+29"/>
        <source>The voice &quot;%1&quot; is installed. The voice lists change when the running job has finished and Quillomat is started again.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location line="+18"/>
        <source>No neural voice is installed. Use Install Voice… to add one.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location line="+0"/>
        <location line="+35"/>
        <location line="+4"/>
        <source>Remove Voice</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location line="-31"/>
        <source>%1 (cannot be used)</source>
        <translation type="unfinished"></translation>
    </message>
    <message numerus="yes">
        <location line="+2"/>
        <source>%1 — Kokoro, %n voice(s)</source>
        <translation type="unfinished">
            <numerusform></numerusform>
        </translation>
    </message>
    <message>
        <location line="+22"/>
        <source>Remove the voice &quot;%1&quot;? Its files are deleted.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location line="+11"/>
        <source>The voice &quot;%1&quot; is removed.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location line="+8"/>
        <source>The voice lists change when the running job has finished and Quillomat is started again.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location line="-66"/>
        <location line="+67"/>
        <location line="+3"/>
        <source>Voices</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>VoiceInstaller</name>
    <message>
        <location filename="../../src/synthesis/VoiceInstaller.cpp" line="+114"/>
        <source>%1 does not exist.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location line="+4"/>
        <source>%1 is neither a voice folder nor a .tar.bz2, .tar.gz, .tar.xz or .zip of one.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location line="+6"/>
        <source>The voices folder %1 cannot be made.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location line="+7"/>
        <source>The voices folder %1 cannot be written to.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location line="+19"/>
        <source>&quot;%1&quot; is not a usable voice name.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location line="+4"/>
        <source>A voice named &quot;%1&quot; is already installed; remove it first.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location line="+6"/>
        <source>The voice could not be installed in %1: %2</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location line="+4"/>
        <source>The voice could not be moved into %1.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location line="+15"/>
        <source>The voice could not be checked (%1).</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location line="+8"/>
        <source>The neural voice runtime cannot use this voice%1.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location line="+11"/>
        <source>No neural voice &quot;%1&quot; is installed.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location line="+8"/>
        <source>The voice &quot;%1&quot; could not be removed%2.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location line="+9"/>
        <source>The voice &quot;%1&quot; could not be removed completely (%2)%3</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location line="+2"/>
        <source>; it is still installed, remove it again once the cause is fixed.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location line="+1"/>
        <source>; what is left is in %1.</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>VoicePreferencesGroup</name>
    <message>
        <location filename="../../src/gui/voice/VoicePreferencesGroup.cpp" line="+22"/>
        <location line="+5"/>
        <source>Output File Format</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>VoiceSettingsWidget</name>
    <message>
        <location filename="../../src/gui/voice/VoiceSettingsWidget.cpp" line="+99"/>
        <location line="+30"/>
        <location line="+10"/>
        <source>Voice</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location line="-39"/>
        <location line="+30"/>
        <location line="+10"/>
        <source>Audio Quality</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location line="-39"/>
        <location line="+30"/>
        <source>Speed value</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location line="-29"/>
        <location line="+31"/>
        <location line="+16"/>
        <source>Speed</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location line="-46"/>
        <location line="+29"/>
        <source>Volume value</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location line="-28"/>
        <location line="+30"/>
        <location line="+17"/>
        <source>Volume</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location line="-44"/>
        <source>&amp;Voice</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Audio &amp;Quality</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location line="+2"/>
        <source>&amp;Speed</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location line="+4"/>
        <source>Vo&amp;lume</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>VoiceUsers</name>
    <message numerus="yes">
        <location filename="../../src/render/VoiceUsers.cpp" line="+49"/>
        <source>%n chapter(s) use this voice; their audio will count as out of date.</source>
        <translation type="unfinished">
            <numerusform></numerusform>
        </translation>
    </message>
</context>
<context>
    <name>WavFileStream</name>
    <message>
        <location filename="../../src/audio/WavFileStream.cpp" line="+45"/>
        <source>Unsupported audio format</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>WebBrowser</name>
    <message>
        <location filename="../../src/webimport/WebBrowser.cpp" line="+172"/>
        <source>Opening page %1 ...</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location line="+40"/>
        <source>Done</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location line="+0"/>
        <source>The page could not be loaded completely</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>WebImporter</name>
    <message>
        <location filename="../../src/webimport/WebImporter.cpp" line="+91"/>
        <source>Address /URL</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location line="+4"/>
        <source>Address</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location line="+11"/>
        <source>Search</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location line="+4"/>
        <source>Import This Page</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Import All Pages</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Import As Book</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location line="+2"/>
        <source>Refresh</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Cancel</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location line="+18"/>
        <source>List of Links in this Page. Click To Go There</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location line="+2"/>
        <source>Page Preview</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location line="+8"/>
        <source>Links in this page</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location line="+67"/>
        <source>Data File Error: %1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location line="+55"/>
        <source>There is no web page on show to import as a book.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location line="+35"/>
        <source>Links Available from this page</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>ZipArchive</name>
    <message>
        <location filename="../../src/bookimport/ZipArchive.cpp" line="+30"/>
        <source>The file is not a ZIP archive, so it cannot be an EPUB book.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location line="+10"/>
        <source>The ZIP archive is damaged and cannot be read (%1).</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location line="+11"/>
        <source>The archive holds %1 entries, more than a book ever needs; it is not read.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location line="+7"/>
        <source>The archive holds an entry whose path leaves the archive (&quot;%1&quot;); such a file is refused.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location line="+20"/>
        <source>The book has no file &quot;%1&quot;, or it cannot be read.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location line="+11"/>
        <source>&quot;%1&quot; inflates to more than a book can hold (a ZIP bomb?); the file is refused.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location line="+8"/>
        <source>The book&apos;s file &quot;%1&quot; is damaged and cannot be read.</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>ZipBookReader</name>
    <message>
        <location filename="../../src/bookimport/ZipBookReader.cpp" line="+83"/>
        <source>The file is an OpenDocument file but not a text document (ODT); only texts are read.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location line="+7"/>
        <source>The file is an Office document but not a Word document (DOCX); only Word documents are read.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location line="+2"/>
        <source>The ZIP archive is not an EPUB book: it has neither a mimetype entry nor META-INF/container.xml.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location line="+3"/>
        <source>The ZIP archive holds no book that can be read (EPUB, DOCX, ODT or FB2).</source>
        <translation type="unfinished"></translation>
    </message>
</context>
</TS>
