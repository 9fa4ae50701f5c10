#pragma once

class Document;
class Prompt;

// Shows what goes wrong in the document's operations through `prompt`, as a
// warning each: the problems from its making first, then every one it reports.
// The program and the commands call this once they have both; the document
// itself never asks or tells the user anything.
void reportDocumentProblemsTo(Document& document, Prompt& prompt);
