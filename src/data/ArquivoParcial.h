#pragma once
#include <QByteArrayView>
#include <QString>

// A file made beside the name it is meant for (NAME.XXXXXX.parcial, in the same folder, so on
// the same disk, where rename(2) replaces at once), taking the name only once it is complete; it
// is removed otherwise, also when an error or a cancel interrupts it. A kill leaves it, and its
// name says what it is.
class ArquivoParcial
{
public:
    explicit ArquivoParcial(const QString& destino);
    ~ArquivoParcial();
    ArquivoParcial(const ArquivoParcial&) = delete;
    ArquivoParcial& operator=(const ArquivoParcial&) = delete;

    const QString& caminho() const { return caminho_; }

    void gravar(QByteArrayView dados);
    // On the disk, whole (a full disk may only tell when the data is flushed).
    void fechar();
    // Gives the name back empty, for a program that must create the file itself (Firebird making
    // a database); whatever it makes there is still removed unless it takes the name.
    void liberar();
    void darNome();

private:
    QString destino_;
    QString pasta_;
    QString caminho_;
    int fd_ = -1;
    bool nomeado_ = false;
};

// Why a file could not be created or written in a folder, in Portuguese.
QString falhaAoGravar(int erro, const QString& pasta);
