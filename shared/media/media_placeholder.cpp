namespace kvt { }
