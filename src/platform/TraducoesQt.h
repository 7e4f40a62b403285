#pragma once

class QCoreApplication;

// Qt's own texts (the file dialog, message box buttons such as "Cancelar" and "Mostrar
// detalhes...", the print preview's tools) in Brazilian Portuguese, as the program's own texts
// are. Gives false when the translations are not installed: the program then shows Qt's English.
bool instalarTraducoesQt(QCoreApplication& aplicacao);
