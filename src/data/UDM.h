#pragma once
#include "ConexaoSQL.h"

#include <QObject>

// The data module: the program's only data layer. It owns both connections (and, as the windows
// arrive, every dataset chain and the scratch query).
class TDM : public QObject
{
    Q_OBJECT
public:
    explicit TDM(QObject* parent = nullptr);
    ~TDM() override;

    // Main database.
    ConexaoSQL SQLConnection1;
    // Station interface database: declared, never opened.
    ConexaoSQL SQLConnection2;

    // Applies the path file and points both connections at the central server.
    void DataModuleCreate();
};

// The single instance, created at start right after the main window.
extern TDM* DM;
