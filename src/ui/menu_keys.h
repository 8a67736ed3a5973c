#pragma once

namespace ui {

class TForm1;

// "Raccourcis clavier": the menus' mnemonics (Alt+F opens "Fichier") and the shortcuts Qt
// programs have (Ctrl+O "Ouvrir", Ctrl+S "Sauver", Ctrl+E "Exporter…", Ctrl+Q "Quitter"), shown
// in the menus; off, the menus are the classic ones, without either. No shortcut takes a key of
// the remote control or of the page boxes: each one holds Ctrl, and the mnemonics Alt with a
// letter.
void SetMenuKeys(TForm1& form, bool on);

}  // namespace ui
