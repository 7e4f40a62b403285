#pragma once
#include <QString>

#include <memory>

class QProgressDialog;
class QWidget;

// The progress of a long operation (a card pass over a large month, a generation, an export),
// in a modal dialog that shows itself only when the work lasts more than a moment. While it is
// up nothing else of the program takes a click; it has no way back: the work ends on its own.
class Progresso
{
public:
    Progresso(QWidget* janela, const QString& texto);
    ~Progresso();
    Progresso(const Progresso&) = delete;
    Progresso& operator=(const Progresso&) = delete;

    // Done of total; also lets the screen paint.
    void operator()(int feitos, int total);
    // A stage whose size is not known beforehand (a backup streaming from the server): its text in
    // the dialog; also lets the screen paint.
    void etapa(const QString& texto);

private:
    std::unique_ptr<QProgressDialog> dialogo_;
};
