#pragma once
#include <QMainWindow>

class QFrame;

// The main window: the program's home, from which the business windows are opened.
class TForm1 : public QMainWindow
{
    Q_OBJECT
public:
    explicit TForm1(QWidget* parent = nullptr);

    // False when QUINTARA.INI was missing: the program must end without showing the window.
    bool configuracaoLida() const { return configuracaoLida_; }

    QFrame* PainelLOG;

private:
    void FormCreate();
    bool configuracaoLida_ = false;
};

extern TForm1* Form1;
